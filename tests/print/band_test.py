#!/usr/bin/env python3
"""The print dialog tells, before the print, the band the printer leaves
unprinted on the paper it prints the label on: on the DYMO LabelWriter
450's queue a 28 x 89 mm label lies on the listed 99010 address size, whose
printable area leaves 5.8 mm at the top, and the notice names that band;
the print goes on when the user prints. A 50 x 30 mm label is the driver's
own custom size without margins: no notice. The printer is sent the label
as it lies on that paper: a label 88.9 mm long, inked everywhere but in the
band the notice names.

usage: band_test.py PATH-TO-vorpin CUPS-ENV-FILE
"""

import os

from window.canvas import CanvasPage
from window.checks import check, wait_for
from window.driver_streams import decode_labelwriter
from window.print_dialog import DIALOG, PrintDialogPage
from window.program import main
from window.webdriver import WebDriver

NOTICE = f"{DIALOG}//div[@role='status']"
BAND_28X89 = ("On 27.86 x 88.9 mm labels this printer leaves 5.8 mm at the top, 1.5 mm at the bottom, "
              "1.5 mm at the left and 1 mm at the right unprinted")
DOTS_PER_MM = 300 / 25.4


def read_env(path):
    with open(path) as f:
        return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)


def files(folder):
    return sorted(name for name in os.listdir(folder) if not name.endswith(".part"))


def label_filled(canvas, width_mm, height_mm):
    """A label of that size with one black rectangle over all of it, up to its edges (a rectangle's place is
    its centre)."""
    canvas.open_label(width_mm, height_mm)
    size = canvas.view()["label"]
    canvas.load([{"id": "all", "type": "rectangle", "x": size["width"] / 2, "y": size["height"] / 2,
                  "width": size["width"], "height": size["height"], "fill": "#000000", "stroke": "#000000",
                  "strokeWidth": 0}])


def check_printed_on_99010(path):
    """The job the driver made: one label 88.9 mm long, black over its printable area, 27.86 - 1.5 - 1 mm
    across and 88.9 - 5.8 - 1.5 mm down, and nowhere else."""
    pages = decode_labelwriter(open(path, "rb").read())
    check(len(pages) == 1, f"{len(pages)} pages for one label")
    page = pages[0]
    check(page.length is not None and abs(page.length - 88.9 * DOTS_PER_MM) <= 1,
          f"the label fed is {page.length} dot rows long, not 88.9 mm")
    extent = page.extent()
    check(extent is not None, "nothing was printed")
    left, top, right, bottom = extent
    width, height = right - left, bottom - top
    want = (round(25.36 * DOTS_PER_MM), round(81.6 * DOTS_PER_MM))
    check(abs(width - want[0]) <= 2 and abs(height - want[1]) <= 2,
          f"the ink is {width} x {height} dots, the printable area {want[0]} x {want[1]}")
    inked = sum(sum(row[left:right]) for row in page.rows[top - page.top:bottom - page.top])
    check(inked >= 0.98 * width * height, f"only {inked} of the {width * height} dots in the ink's span are inked")
    return width, height, page.length


def open_on_queue(ui, queue):
    ui.open()
    ui.choose("Printer", queue)
    wait_for(lambda: ui.field_disabled("DPI") and ui.field_text("DPI") == "300", 20, "the detected 300 dpi")
    ui.choose("Print Protocol", "System Printing (CUPS)")
    ui.type_into("Copies", "1")


def test(sandbox, binary, env_file):
    env = read_env(env_file)
    client = os.path.join(sandbox.root, "cups-client")
    os.makedirs(client)
    driver = WebDriver(binary, sandbox, CUPS_SERVER=env["CUPS_SERVER"], CUPS_SERVERROOT=client)
    queue, capture = env["VORPIN_CUPS_LW450_QUEUE"], env["VORPIN_CUPS_LW450_CAPTURE"]
    try:
        driver.start()
        canvas = CanvasPage(driver)
        canvas.wait_ready()
        ui = PrintDialogPage(driver)

        label_filled(canvas, 28, 89)
        open_on_queue(ui, queue)
        notice = wait_for(lambda: ui.shown(NOTICE), 20, "the unprinted band's notice")
        shown = ui.text(notice).strip()
        check(shown == BAND_28X89, f"the notice says {shown!r}")
        print(f"28 x 89 on {queue}: {shown}", flush=True)
        # The notice stops nothing: the label prints.
        before = files(capture)
        ui.click(ui.print_button())
        ui.wait_toast("Print job sent successfully")
        [job] = wait_for(lambda: [name for name in files(capture) if name not in before] or None, 60,
                         "the job at the printer")
        width, height, length = check_printed_on_99010(os.path.join(capture, job))
        print(f"28 x 89: printed {width} x {height} dots of ink on a label {length} dot rows long", flush=True)

        label_filled(canvas, 50, 30)
        open_on_queue(ui, queue)
        ui.preview((590, 354))
        # Once the dialog has the printer's answer for this label and the design's ink, a notice would show.
        paper = wait_for(lambda: canvas.js("""
            const s = window.vorpinEditor.printDialogStore.getState();
            return s.labelPaper && s.ink && !s.rendering ? s.labelPaper : null;"""), 20, "the paper of 50 x 30")
        check((paper["paperWidth"], paper["paperHeight"], paper["top"], paper["left"]) == (50, 30, 0, 0),
              f"50 x 30 is printed on {paper}")
        ui.settle()
        check(ui.shown(NOTICE) is None, f"a notice on 50 x 30: {ui.text(ui.shown(NOTICE)) if ui.shown(NOTICE) else ''}")
        print("50 x 30: no notice", flush=True)
        ui.cancel()
        driver.end()
    finally:
        driver.stop()


if __name__ == "__main__":
    main(test)
