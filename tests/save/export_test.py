#!/usr/bin/env python3
"""Exporting a label on the real program through the header's Export
button and the shell's native save dialog: PNG pictures of the label's
pixel size at 203 and 300 dpi that say their resolution, so that they print
at the label's size (transparent beside the shapes, a hidden shape left out), under the suggested name made a bare file name; a one-page PDF of
the label's size in points holding one picture of the label's pixels; the
JSON design file with the document's shapes, two-space indented; a cancelled
save dialog writes nothing and keeps the dialog and the settings; the last
successful export's choices come back after a reload.

usage: export_test.py PATH-TO-vorpin
"""

import datetime
import json
import os
import re
import struct
import subprocess
import zlib

from window.checks import check, wait_for
from window.files import answer_native_dialog, cancel_native_dialog, open_design
from window.pictures import decode_png_rows
from window.program import main
from window.webdriver import WebDriver

EXPORT = "Export Design"
SHAPES = [
    {"id": "box", "type": "rectangle", "x": 60.5, "y": 40.25, "width": 50, "height": 30, "fill": "#000000"},
    {"id": "ring", "type": "circle", "x": 130, "y": 60, "width": 40, "height": 40, "stroke": "#000000",
     "strokeWidth": 3},
    {"id": "hidden", "type": "rectangle", "x": 20, "y": 90, "width": 16, "height": 16, "fill": "#000000",
     "visible": False},
]



def export(ui, choices, path):
    """Opens the dialog, clicks the choices (card titles, DPI labels, "background"), exports and
    answers the native dialog with `path` (None keeps the suggested name); waits for the toast."""
    ui.click(ui.header_button("Export"))
    ui.wait_dialog(EXPORT)
    for choice in choices:
        if choice == "background":
            switch = ui.wait_shown("//div[@role='dialog']//button[@role='switch'][@aria-labelledby='export-include-bg']",
                                   "the background switch")
            ui.click(switch)
            wait_for(lambda: ui.prop(switch, "ariaChecked") == "true", 10, "the switch on")
        else:
            button = ui.wait_shown(f"//div[@role='dialog']//button[.//span[normalize-space()='{choice}']]", choice)
            ui.click(button)
            wait_for(lambda: ui.prop(button, "ariaPressed") == "true", 10, f"{choice} chosen")
    ui.click(ui.button(EXPORT, "Export"))
    if path == "cancel":
        cancel_native_dialog()
        return
    answer_native_dialog(path)


def resolution(data):
    """The pHYs chunk of a PNG as (dots per metre across, down, unit), its CRC checked; None without one."""
    pos = 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"pHYs":
            body = data[pos + 8:pos + 8 + length]
            (stored,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
            check(stored == zlib.crc32(kind + body), "the pHYs chunk's CRC is wrong")
            return struct.unpack(">IIB", body)
        if kind == b"IDAT":
            return None
        pos += 12 + length
    return None


def check_printed_size(path, dpi, width_px, height_px):
    """The PNG says its resolution, so that it prints at the label's 50 x 30 mm, as ImageMagick reads it too."""
    per_metre = round(dpi / 0.0254)
    found = resolution(open(path, "rb").read())
    check(found == (per_metre, per_metre, 1), f"the {dpi} dpi PNG's pHYs chunk is {found}")
    check(abs(width_px / per_metre * 1000 - 50) < 0.2 and abs(height_px / per_metre * 1000 - 30) < 0.2,
          f"the {dpi} dpi PNG prints at {width_px / per_metre * 1000} x {height_px / per_metre * 1000} mm")
    read = subprocess.run(["identify", "-units", "PixelsPerInch", "-format", "%x %y", path], capture_output=True,
                          text=True).stdout.split()
    check(len(read) == 2 and all(abs(float(v) - dpi) < 0.1 for v in read), f"ImageMagick reads {read} for {dpi} dpi")


def alpha_at(rows, channels, x, y):
    return rows[y][x * channels + 3]


def png_exports(ui, out, today):
    # The suggested name, kept as it is: the label's name made a bare file name.
    export(ui, [], None)
    ui.wait_toast("Design successfully exported as PNG (203 DPI)!")
    ui.dialog_gone(EXPORT)
    suggested = os.path.join(out, f"Bin_7_x-203dpi-{today}.png")
    check(os.listdir(out) == [os.path.basename(suggested)], f"files after the PNG export: {os.listdir(out)}")
    width, height, _, _ = decode_png_rows(open(suggested, "rb").read())
    check((width, height) == (399, 239), f"the 203 dpi PNG is {width} x {height}")
    check_printed_size(suggested, 203, width, height)

    path = os.path.join(out, "label-300.png")
    export(ui, ["300 DPI"], path)
    ui.wait_toast("Design successfully exported as PNG (300 DPI)!")
    width, height, channels, rows = decode_png_rows(open(path, "rb").read())
    check((width, height, channels) == (590, 354, 4), f"the 300 dpi PNG is {width} x {height} x {channels}")
    check_printed_size(path, 300, width, height)
    scale = 300 / 96
    check(alpha_at(rows, channels, 2, 2) == 0, "the PNG is not transparent beside the shapes")
    check(alpha_at(rows, channels, round(60.5 * scale), round(40.25 * scale)) == 255, "the box is not in the PNG")
    check(alpha_at(rows, channels, round(20 * scale), round(90 * scale)) == 0, "the hidden shape is in the PNG")


def stream_bytes(size):
    """pdfimages' size column ("812B", "3.5K", "1.2M") in bytes."""
    unit = {"B": 1, "K": 1024, "M": 1024 * 1024}[size[-1]]
    return float(size[:-1]) * unit


def pdf_images(path):
    """pdfimages' rows of the file: type, width, height, compression ratio (percent) and stream bytes."""
    listing = subprocess.run(["pdfimages", "-list", path], capture_output=True, text=True).stdout.splitlines()[2:]
    return [(row[2], int(row[3]), int(row[4]), float(row[-1].rstrip("%")), stream_bytes(row[-2]))
            for row in map(str.split, listing)]


def pdf_planes(path, folder):
    """The PDF's picture and soft mask as pdfimages writes them (binary PPM): their samples, 3 a pixel."""
    subprocess.run(["pdfimages", path, os.path.join(folder, "plane")], check=True)
    return [open(os.path.join(folder, f"plane-00{i}.ppm"), "rb").read().split(b"\n", 3)[3] for i in (0, 1)]


def pdf_export(ui, out):
    # Without the background the picture keeps its transparency in a soft mask;
    # both are compressed, together to about the size of the PNG of the same picture
    # (the document around them adds its fixed few kilobytes).
    path = os.path.join(out, "clear.pdf")
    export(ui, ["PDF Document", "300 DPI"], path)
    ui.wait_toast("Design successfully exported as PDF (300 DPI)!")
    images = pdf_images(path)
    check([row[:3] for row in images] == [("image", 590, 354), ("smask", 590, 354)] and
          all(row[3] < 10 for row in images), f"pdfimages lists {images}")
    png = os.path.getsize(os.path.join(out, "label-300.png"))
    check(sum(row[4] for row in images) <= png * 1.25, f"the PDF's pictures take {images}, the PNG {png} bytes")
    # The same pixels as the PNG of the same export: the alpha, and the colour where a pixel shows.
    colour, alpha = pdf_planes(path, os.path.dirname(out))
    width, height, _, rows = decode_png_rows(open(os.path.join(out, "label-300.png"), "rb").read())
    wrong = [(x, y) for y in range(height) for x in range(width)
             if alpha[(y * width + x) * 3] != rows[y][x * 4 + 3] or
             (rows[y][x * 4 + 3] and colour[(y * width + x) * 3:(y * width + x + 1) * 3] != rows[y][x * 4:x * 4 + 3])]
    check(not wrong, f"the PDF's pixels differ from the PNG's at {wrong[:5]} ({len(wrong)} pixels)")

    path = os.path.join(out, "label.pdf")
    export(ui, ["PDF Document", "203 DPI", "background"], path)
    ui.wait_toast("Design successfully exported as PDF (203 DPI)!")
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
    size = re.search(r"Page size:\s+([0-9.]+) x ([0-9.]+) pts", info)
    pages = re.search(r"Pages:\s+(\d+)", info)
    check(size and pages and pages.group(1) == "1", f"pdfinfo says\n{info}")
    check(abs(float(size.group(1)) - 50 / 25.4 * 72) < 0.01 and abs(float(size.group(2)) - 30 / 25.4 * 72) < 0.01,
          f"the PDF page is {size.group(1)} x {size.group(2)} pt")
    # One compressed picture of the label's pixels, opaque on its white label.
    images = pdf_images(path)
    check(len(images) == 1 and images[0][:3] == ("image", 399, 239) and images[0][3] < 10, f"pdfimages lists {images}")
    check(ui.d.script("return localStorage.getItem('exportSettings')") ==
          '{"format":"pdf","dpi":203,"includeBackground":true}', "the PDF export's settings were not kept")


def json_export(ui, out):
    path = os.path.join(out, "design.json")
    export(ui, ["JSON Data"], path)
    ui.wait_toast("Design successfully exported as JSON!")
    text = open(path, encoding="utf-8").read()
    design = json.loads(text)
    check(text == json.dumps(design, indent=2, ensure_ascii=False), "the design file is not indented by two spaces")
    shapes = json.loads(ui.d.script("return JSON.stringify(window.vorpinEditor.designStore.getState().shapes)"))
    nodes = design["children"][0]["children"]
    check([node["attrs"] for node in nodes] == shapes and [list(n["attrs"]) for n in nodes] == [list(s) for s in shapes],
          f"the file's shapes {nodes} are not the document's {shapes}")
    check(list(design) == ["className", "attrs", "children", "designSize", "labelProperties", "exportInfo"]
          and design["designSize"] == design["attrs"], f"the file's keys {list(design)}")
    check(design["labelProperties"] == {"designKey": "", "name": "Bin/7\\x", "templateId": 0, "labelWidth": 50,
                                        "labelHeight": 30, "labelType": "rectangle"},
          f"labelProperties {design['labelProperties']}")
    check(design["exportInfo"]["format"] == "Vorpin Design File" and design["exportInfo"]["version"] == "1.1",
          f"exportInfo {design['exportInfo']}")
    # The file reads back into the same document.
    loaded = json.loads(ui.d.script(
        "const store = window.vorpinEditor.designStore; store.getState().loadDesign(arguments[0]);"
        "return JSON.stringify(store.getState().shapes)", [node["attrs"] for node in nodes]))
    check(loaded == shapes, f"the file's shapes load as {loaded}")


def cancelled_export(ui, out):
    before = sorted(os.listdir(out))
    settings = ui.d.script("return localStorage.getItem('exportSettings')")
    export(ui, ["PNG Image"], "cancel")
    check(ui.is_shown(EXPORT), "the export dialog closed after a cancelled save dialog")
    check(ui.prop(ui.button(EXPORT, "Export"), "disabled") is False, "the Export button stays disabled")
    check(sorted(os.listdir(out)) == before, f"a cancelled export wrote {set(os.listdir(out)) - set(before)}")
    check(ui.d.script("return localStorage.getItem('exportSettings')") == settings, "a cancelled export kept settings")
    ui.click(ui.button(EXPORT, "Cancel"))
    ui.dialog_gone(EXPORT)


def settings_after_reload(ui, canvas):
    ui.d.request("POST", "/refresh", {})
    canvas.wait_ready()
    ui.click(ui.header_button("Export"))
    ui.wait_dialog(EXPORT)
    pressed = ui.d.script("""
        const dialog = [...document.querySelectorAll("div[role='dialog']")].pop();
        return [...dialog.querySelectorAll("button[aria-pressed='true'] span.font-semibold")].map((s) => s.textContent)
          .concat(dialog.querySelector("button[role='switch']").getAttribute("aria-checked"));""")
    check(pressed == ["JSON Data", "203 DPI", "true"], f"after a reload the dialog shows {pressed}")


def test(sandbox, binary):
    out = os.path.join(sandbox.root, "out")
    os.makedirs(out)
    # The native dialog opens in the program's working folder when the suggestion is a bare name.
    os.chdir(out)
    driver = WebDriver(binary, sandbox)
    try:
        canvas, ui = open_design(driver, SHAPES)
        # A name that holds path separators, given the way a user gives it.
        ui.rename("Bin/7\\x")
        today = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d")
        png_exports(ui, out, today)
        print("png_exports: ok", flush=True)
        pdf_export(ui, out)
        print("pdf_export: ok", flush=True)
        json_export(ui, out)
        print("json_export: ok", flush=True)
        cancelled_export(ui, out)
        print("cancelled_export: ok", flush=True)
        settings_after_reload(ui, canvas)
        print("settings_after_reload: ok", flush=True)
    finally:
        driver.stop()


if __name__ == "__main__":
    main(test)
