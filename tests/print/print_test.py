#!/usr/bin/env python3
"""The print dialog end to end on the real program and the tests' private
CUPS scheduler: a label printed as ZPL at 203 dpi and as TSPL at 300 dpi
with the quarter turn reaches the capture listener dot for dot as the
dialog rendered it; the label-driver queue gets one PDF of the label's
size per copy; on the queues of the DYMO LabelWriter 450 and 4XL and Brother
QL-570 drivers the label prints where it is on the label; a refusing queue's
text shows in the error box; a driverless queue's printer gets the ZPL job,
while a job the printer aborts, a queue gone before the print and a stopped
scheduler show why in the error box; a paused queue keeps the job and the
dialog says so in a warning, and so do the three jobs of three copies on a
queue whose printer is off; a double click prints once; the choices survive
a restart.

usage: print_test.py PATH-TO-vorpin CUPS-ENV-FILE
"""

import os
import re
import signal
import socket
import subprocess

from window.canvas import CanvasPage
from window.checks import check, wait_for
from window.driver_streams import decode_labelwriter, decode_ql
from window.label_jobs import decode_tspl, decode_zpl
from window.pictures import decode_png_rows
from window.print_dialog import PrintDialogPage
from window.program import main
from window.webdriver import ELEMENT, WebDriver

SUCCESS = "Print job sent successfully"
# A 50 x 30 mm label: black, grey and outlined shapes whose edges fall between dots.
SHAPES = [
    {"id": "bar", "type": "rectangle", "x": 30.3, "y": 25.7, "width": 41.1, "height": 17.3, "fill": "#000000",
     "stroke": "#000000", "strokeWidth": 1},
    {"id": "grey", "type": "rectangle", "x": 85.5, "y": 25.2, "width": 30.4, "height": 20.6, "fill": "#808080",
     "stroke": "#808080", "strokeWidth": 1, "rotation": 17},
    {"id": "ring", "type": "circle", "x": 140.2, "y": 40.9, "width": 50.5, "height": 40.3, "fill": "#ffffff",
     "stroke": "#000000", "strokeWidth": 3},
    {"id": "star", "type": "polygon", "x": 60.6, "y": 80.1, "width": 44.4, "height": 40.2, "sides": 5,
     "fill": "#202020"},
    {"id": "arrow", "type": "line", "x": 140.4, "y": 90.3, "width": 70.2, "height": 20.1, "strokeWidth": 4,
     "hasArrow": True, "arrowSize": 8, "stroke": "#000000"},
]
ZPL_THRESHOLD, TSPL_THRESHOLD = 128, 129


def read_env(path):
    with open(path) as f:
        return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)


def files(folder, prefix=""):
    """The whole files of a folder: a capture listener's connection still open is a .part file."""
    return sorted(name for name in os.listdir(folder) if name.startswith(prefix) and not name.endswith(".part"))


def wait_new_files(folder, before, count, prefix="", what="jobs"):
    """The files that appeared in `folder` since `before`, once there are `count` of them."""
    new = wait_for(lambda: (lambda n: n if len(n) >= count else None)(
        [name for name in files(folder, prefix) if name not in before]), 60, f"{count} {what} in {folder}")
    return [os.path.join(folder, name) for name in new]


def dark_dots(png, threshold):
    """The picture's dots a label printer burns: Rec. 709 luma below the threshold."""
    width, height, channels, rows = decode_png_rows(png)
    check(channels == 4, f"the picture has {channels} channels")
    dots = []
    for row in rows:
        dots.append([2126 * row[i] + 7152 * row[i + 1] + 722 * row[i + 2] < threshold * 10000
                     for i in range(0, width * channels, channels)])
        check(all(row[i + 3] == 255 for i in range(0, width * channels, channels)), "the picture is not opaque")
    return width, height, dots


def turned_clockwise(dots):
    height = len(dots)
    return [[dots[height - 1 - x][y] for x in range(height)] for y in range(len(dots[0]))]


def same_dots(got, expected, what):
    check(len(got) == len(expected), f"{what}: {len(got)} rows, expected {len(expected)}")
    for y, (a, b) in enumerate(zip(got, expected)):
        if a[:len(b)] != b:
            x = next(i for i, (p, q) in enumerate(zip(a, b)) if p != q)
            raise AssertionError(f"{what}: row {y} differs first at dot {x}")
    count = sum(map(sum, expected))
    check(count > 2000, f"{what}: only {count} dark dots; the label did not render")


def print_and_wait(ui, folder, count=1):
    before = files(folder)
    ui.click(ui.print_button())
    ui.wait_toast(SUCCESS)
    wait_for(lambda: not ui.is_open(), 10, "the dialog to close after the print")
    return wait_new_files(folder, before, count)


def zpl_at_203_dpi(ui, env):
    ui.open()
    ui.choose("Printer", env["VORPIN_CUPS_RAW_QUEUE"])
    # The raw queue reports no resolution: the field is free again.
    wait_for(lambda: not ui.field_disabled("DPI"), 20, "the DPI field freed by the raw queue")
    ui.choose("Print Protocol", "ZPL Protocol")
    ui.choose("DPI", "203")
    picture = ui.preview((399, 239))
    [path] = print_and_wait(ui, env["VORPIN_CUPS_RAW_CAPTURE"])
    job = decode_zpl(open(path, "rb").read(), 399)
    check((job.fields["PW"], job.fields["LL"], job.fields["FO"], job.fields["PQ"]) == (400, 240, (0, 0), 1),
          f"ZPL fields {job.fields}")
    _, _, expected = dark_dots(picture, ZPL_THRESHOLD)
    same_dots(job.dots, expected, "ZPL at 203 dpi")


def tspl_at_300_dpi_turned(ui, env):
    ui.open()
    ui.choose("Print Protocol", "TSPL Protocol")
    ui.choose("DPI", "300")
    ui.set_rotate(True)
    picture = ui.preview((590, 354))
    [path] = print_and_wait(ui, env["VORPIN_CUPS_RAW_CAPTURE"])
    job = decode_tspl(open(path, "rb").read())
    # The turned label is 30 mm wide and 50 mm long.
    check(job.fields["SIZE"] == "SIZE 30.00 mm,50.00 mm" and job.fields["PRINT"] == 1, f"TSPL fields {job.fields}")
    check(job.fields["BITMAP"][:4] == (0, 0, (354 + 7) // 8, 590), f"TSPL bitmap {job.fields['BITMAP']}")
    _, _, dots = dark_dots(picture, TSPL_THRESHOLD)
    expected = turned_clockwise(dots)
    same_dots(job.dots, expected, "TSPL at 300 dpi, turned")
    check(not any(any(row[354:]) for row in job.dots), "TSPL bits past the picture's edge print")


def page_size_pts(pdf):
    m = re.search(r"Page size:\s+([0-9.]+) x ([0-9.]+) pts", subprocess.run(["pdfinfo", pdf], capture_output=True,
                                                                           text=True).stdout)
    check(m is not None, f"pdfinfo reads no page size from {pdf}")
    return float(m.group(1)), float(m.group(2))


def driver_road(ui, env):
    ui.open()
    ui.set_rotate(False)
    ui.choose("Printer", env["VORPIN_CUPS_LABEL_QUEUE"])
    # The label driver reports 203 dpi: the field follows it and cannot be changed.
    wait_for(lambda: ui.field_disabled("DPI") and ui.field_text("DPI") == "203", 20, "the detected 203 dpi")
    ui.choose("Print Protocol", "System Printing (CUPS)")
    ui.type_into("Copies", "2")
    ui.preview((399, 239))
    spool = env["VORPIN_CUPS_SPOOL"]
    before = files(spool, "d")
    ui.click(ui.print_button())
    ui.wait_toast(SUCCESS)
    documents = wait_new_files(spool, before, 2, "d", "driver documents")
    check(len(documents) == 2, f"{len(documents)} documents for 2 copies")
    for document in documents:
        check(open(document, "rb").read(5) == b"%PDF-", f"{document} is not a PDF")
        width, height = page_size_pts(document)
        check(abs(width - 50 / 25.4 * 72) < 0.01 and abs(height - 30 / 25.4 * 72) < 0.01,
              f"the PDF page is {width} x {height} pt")


def label_driver_queues(ui, env):
    """One label on each real label driver's queue: one page, its ink where the picture's is."""
    for key, decode in (("LW450", decode_labelwriter), ("LW4XL", decode_labelwriter), ("QL570", decode_ql)):
        ui.open()
        ui.choose("Printer", env[f"VORPIN_CUPS_{key}_QUEUE"])
        wait_for(lambda: ui.field_disabled("DPI") and ui.field_text("DPI") == "300", 20, f"{key}: the detected 300 dpi")
        ui.choose("Print Protocol", "System Printing (CUPS)")
        ui.type_into("Copies", "1")
        picture = ui.preview((590, 354))
        [path] = print_and_wait(ui, env[f"VORPIN_CUPS_{key}_CAPTURE"])
        pages = decode(open(path, "rb").read())
        check(len(pages) == 1, f"{key}: {len(pages)} pages for one label")
        # A driver dithers grey: every dot that is not white may print.
        _, _, dots = dark_dots(picture, 250)
        inked = [y for y, row in enumerate(dots) if any(row)]
        cols = [x for row in dots for x, dot in enumerate(row) if dot]
        want = (min(cols), inked[0], max(cols) + 1, inked[-1] + 1)
        got = pages[0].extent()
        check(got is not None, f"{key}: nothing printed")
        # 1 mm is 12 dots. The LabelWriter prints the label from its top-left
        # dot; where the QL's tape lies across its head is the driver's, so
        # there the extent's size and its distance from the top are compared.
        if key == "QL570":
            got, want = (got[2] - got[0], got[1], got[3] - got[1]), (want[2] - want[0], want[1], want[3] - want[1])
        check(all(abs(g - w) <= 12 for g, w in zip(got, want)), f"{key}: the ink spans {got}, the label's {want}")
        print(f"{key}: ink {got}, label {want}", flush=True)


def refusing_queue(ui, env, driver):
    ui.open()
    queue = env["VORPIN_CUPS_REJECTING_QUEUE"]
    ui.choose("Printer", queue)
    ui.choose("Print Protocol", "ZPL Protocol")
    picture = ui.preview((399, 239))
    ui.click(ui.print_button())
    title, message = ui.error_box()
    # What the back end answers to the same payload.
    import base64
    reply = driver.invoke("print_label_protocol", {"payload": {
        "printerName": queue, "imageData": "data:image/png;base64," + base64.b64encode(picture).decode(),
        "width": 50, "height": 30, "offsetX": 0, "offsetY": 0, "copies": 1, "dpi": 203, "protocol": "ZPL",
        "rotate90": False, "printDepth": 12}})
    check(not reply["ok"], "the refusing queue took a job")
    check((title, message) == ("Print Failed", reply["text"]), f"the error box says {title!r}: {message!r}, "
                                                              f"the back end {reply['text']!r}")
    check(ui.is_open(), "the dialog closed after the failure")
    ui.cancel()


def cups_command(env, client, *args):
    run_env = dict(os.environ, CUPS_SERVER=env["CUPS_SERVER"], CUPS_SERVERROOT=client, HOME=client)
    return subprocess.run(list(args), env=run_env, capture_output=True, text=True)


def driverless_queues(ui, env, client):
    """Raw ZPL reaches the driverless queue's printer; the printer's abort and a vanished queue are errors."""
    ui.open()
    ui.choose("Printer", env["VORPIN_CUPS_ZPL203_QUEUE"])
    wait_for(lambda: ui.field_disabled("DPI") and ui.field_text("DPI") == "203", 20, "the driverless queue's 203 dpi")
    ui.choose("Print Protocol", "ZPL Protocol")
    picture = ui.preview((399, 239))
    [path] = print_and_wait(ui, env["VORPIN_CUPS_ZPL203_CAPTURE"])
    job = decode_zpl(open(path, "rb").read(), 399)
    _, _, expected = dark_dots(picture, ZPL_THRESHOLD)
    same_dots(job.dots, expected, "ZPL on the driverless queue")

    ui.open()
    ui.choose("Printer", env["VORPIN_CUPS_IPP_RAW_QUEUE"])
    ui.preview((399, 239))
    ui.click(ui.print_button())
    title, message = ui.error_box()
    check(title == "Print Failed" and message.startswith("Failed to end print job: the job was canceled: ")
          and len(message) > 60, f"the printer's abort shows as {title!r}: {message!r}")
    ui.cancel()

    check(cups_command(env, client, "lpadmin", "-p", "vorpin-gone", "-E", "-v", "socket://127.0.0.1:9").returncode == 0,
          "lpadmin vorpin-gone")
    ui.open()
    ui.choose("Printer", "vorpin-gone")
    check(cups_command(env, client, "lpadmin", "-x", "vorpin-gone").returncode == 0, "lpadmin -x vorpin-gone")
    ui.click(ui.print_button())
    shown = ui.error_box()
    check(shown == ("Print Failed", "Failed to open printer 'vorpin-gone': no such print queue"),
          f"the vanished queue shows as {shown}")
    ui.cancel()


def stopped_scheduler(ui, env, client):
    """With the scheduler stopped, the list and the print say they cannot reach it; it is started again after."""
    root = env["VORPIN_CUPS_ROOT"]
    pid_file = os.path.join(root, "run", "cupsd.pid")
    pid = int(open(pid_file).read())
    os.kill(pid, signal.SIGTERM)
    wait_for(lambda: not os.path.exists(f"/proc/{pid}"), 30, "the scheduler to stop")
    try:
        cause = f"cannot reach the print scheduler: {env['CUPS_SERVER']}: "
        ui.open()
        title, message = ui.error_box()
        check(title == "Failed to Load Printers" and message.startswith("CUPS Error: " + cause),
              f"the printer list shows {title!r}: {message!r}")
        ui.click(ui.print_button())
        title, message = ui.error_box()
        printer = ui.field_text("Printer")
        check(title == "Print Failed" and message.startswith(f"Failed to open printer '{printer}': " + cause),
              f"the print shows {title!r}: {message!r}")
        ui.cancel()
    finally:
        conf = os.path.join(root, "conf")
        with open(os.path.join(root, "log", "cupsd.out"), "a") as out:
            cupsd = subprocess.Popen(["setsid", "cupsd", "-f", "-c", os.path.join(conf, "cupsd.conf"), "-s",
                                      os.path.join(conf, "cups-files.conf")], stdin=subprocess.DEVNULL, stdout=out,
                                     stderr=subprocess.STDOUT)
        with open(pid_file, "w") as f:
            f.write(f"{cupsd.pid}\n")
        wait_for(lambda: "is running" in cups_command(env, client, "lpstat", "-r").stdout, 60,
                 "the scheduler to run again")


def printer_off(ui, env, client):
    """Three copies on the driver road to a queue whose socket printer is off wait there, and the dialog warns
    that they wait until the printer can be reached."""
    closed = socket.socket()
    closed.bind(("127.0.0.1", 0))
    port = closed.getsockname()[1]
    closed.close()
    queue = "vorpin-printer-off"
    made = cups_command(env, client, "lpadmin", "-p", queue, "-E", "-v", f"socket://127.0.0.1:{port}", "-m",
                        "drv:///sample.drv/zebra.ppd")
    check(made.returncode == 0, f"lpadmin {queue}: {made.stderr.strip()}")
    try:
        ui.open()
        ui.choose("Printer", queue)
        ui.choose("Print Protocol", "System Printing (CUPS)")
        ui.type_into("Copies", "3")
        ui.preview((399, 239))
        ui.click(ui.print_button())
        title, message = ui.warning_box()
        check(title == "Print Job Waiting" and message.startswith(f"3 copies of the label wait in the print queue "
                                                                  f"'{queue}' until the printer can be reached: "),
              f"the printer that is off shows as {title!r}: {message!r}")
        check(not ui.is_open(), "the dialog stayed open after the jobs were taken")
        waiting = [line for line in cups_command(env, client, "lpstat", "-o", queue).stdout.splitlines() if line]
        check(len(waiting) == 3, f"{len(waiting)} jobs wait in {queue}, not 3")
        # The next steps print one copy.
        ui.open()
        ui.type_into("Copies", "1")
        ui.cancel()
    finally:
        cups_command(env, client, "cancel", "-a", queue)
        cups_command(env, client, "lpadmin", "-x", queue)


def paused_queue(ui, env, client):
    """A print to a paused queue waits there, and the dialog warns that it prints when the queue is resumed."""
    queue = env["VORPIN_CUPS_RAW_QUEUE"]
    check(cups_command(env, client, "cupsdisable", queue).returncode == 0, "cupsdisable")
    try:
        ui.open()
        ui.choose("Printer", queue)
        ui.choose("Print Protocol", "ZPL Protocol")
        ui.preview((399, 239))
        ui.click(ui.print_button())
        title, message = ui.warning_box()
        check(title == "Print Job Waiting" and "paused" in message and "resumed" in message,
              f"the paused queue shows as {title!r}: {message!r}")
        check(not ui.is_open(), "the dialog stayed open after the job was taken")
        waiting = cups_command(env, client, "lpstat", "-o", queue).stdout.strip()
        check(waiting != "", "no job waits in the paused queue")
    finally:
        cups_command(env, client, "cancel", "-a", queue)
        cups_command(env, client, "cupsenable", queue)


def double_click_prints_once(ui, env):
    raw = env["VORPIN_CUPS_RAW_CAPTURE"]
    ui.open()
    ui.choose("Printer", env["VORPIN_CUPS_RAW_QUEUE"])
    ui.preview((399, 239))
    before = files(raw)
    button = ui.print_button()
    origin = {ELEMENT: button}
    click = [{"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]
    ui.d.request("POST", "/actions", {"actions": [{"type": "pointer", "id": "mouse", "parameters": {
        "pointerType": "mouse"}, "actions": [{"type": "pointerMove", "x": 0, "y": 0, "origin": origin}] + click + click}]})
    ui.d.request("DELETE", "/actions")
    ui.wait_toast(SUCCESS)
    # A second print with three copies: the queue sends its jobs in order, so
    # when this one has arrived, a job of the double click's second press would have too.
    ui.open()
    ui.type_into("Copies", "3")
    ui.preview((399, 239))
    ui.click(ui.print_button())
    ui.wait_toast(SUCCESS)
    wait_for(lambda: any(b"^PQ3" in open(os.path.join(raw, name), "rb").read()
                         for name in files(raw) if name not in before), 60, "the three-copy job")
    copies = [re.search(rb"\^PQ(\d+)", open(os.path.join(raw, name), "rb").read()).group(1)
              for name in files(raw) if name not in before]
    check(copies == [b"1", b"3"], f"the double click and the next print sent jobs of {copies} copies")


def settings_survive_restart(ui, driver, canvas):
    ui.open()
    ui.choose("Print Protocol", "EPL Protocol")
    ui.choose("Print Depth", "High")
    ui.type_into("Left Margin (mm)", "1.5")
    ui.type_into("Top Margin (mm)", "-2")
    ui.set_rotate(True)
    ui.cancel()
    driver.end()
    driver.start()
    canvas.wait_ready()
    ui.open()
    shown = (ui.field_text("Printer"), ui.field_text("Print Protocol"), ui.field_text("DPI"),
             ui.field_text("Print Depth"), ui.prop(ui.input("Left Margin (mm)"), "value"),
             ui.prop(ui.input("Top Margin (mm)"), "value"), ui.prop(ui.input("Copies"), "value"),
             ui.prop(ui.rotate_switch(), "ariaChecked"))
    check(shown == ("vorpin-raw", "EPL Protocol", "203", "High", "1.5", "-2", "1", "true"),
          f"after a restart the dialog shows {shown}")
    ui.cancel()


def test(sandbox, binary, env_file):
    env = read_env(env_file)
    client = os.path.join(sandbox.root, "cups-client")
    os.makedirs(client)
    driver = WebDriver(binary, sandbox, CUPS_SERVER=env["CUPS_SERVER"], CUPS_SERVERROOT=client)
    try:
        driver.start()
        canvas = CanvasPage(driver)
        canvas.wait_ready()
        canvas.open_label(50, 30)
        canvas.load(SHAPES)
        # A selection: its handles and the context button must stay out of the picture.
        driver.script("window.vorpinEditor.designStore.getState().selectShape('ring'); return null")
        ui = PrintDialogPage(driver)
        for step in (zpl_at_203_dpi, tspl_at_300_dpi_turned):
            step(ui, env)
            print(f"{step.__name__}: ok", flush=True)
        driver_road(ui, env)
        print("driver_road: ok", flush=True)
        label_driver_queues(ui, env)
        print("label_driver_queues: ok", flush=True)
        refusing_queue(ui, env, driver)
        print("refusing_queue: ok", flush=True)
        driverless_queues(ui, env, client)
        print("driverless_queues: ok", flush=True)
        printer_off(ui, env, client)
        print("printer_off: ok", flush=True)
        paused_queue(ui, env, client)
        print("paused_queue: ok", flush=True)
        double_click_prints_once(ui, env)
        print("double_click_prints_once: ok", flush=True)
        settings_survive_restart(ui, driver, canvas)
        print("settings_survive_restart: ok", flush=True)
        stopped_scheduler(ui, env, client)
        print("stopped_scheduler: ok", flush=True)
        driver.end()
    finally:
        driver.stop()


if __name__ == "__main__":
    main(test)
