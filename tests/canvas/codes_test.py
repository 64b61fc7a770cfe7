#!/usr/bin/env python3
"""Barcodes and QR codes as they leave the canvas: each of the thirteen
symbologies and a QR code at each error-correction level, rendered from the
stage on white at 203 and 300 dots per inch (as the print and export dialogs
render the label), read back with zbarimg where zbar knows the symbology and
compared module for module with zint's own encoding where it does not; data
that a code cannot take shows the solid block of the stroke colour.

Usage: codes_test.py PATH-TO-vorpin OUTPUT-FOLDER"""

import os
import subprocess

from window.canvas import run_steps
from window.checks import check, wait_for
from window.pictures import decode_png
from window.program import main

LABEL_MM = (100, 40)
# format, text, what zbarimg reads back
READ_BY_ZBAR = [
    ("CODE39", "ABC-123", "ABC-123"),
    ("CODE93", "CODE93 TEST", "CODE93 TEST"),
    ("CODE128", "ABC-123456", "ABC-123456"),
    ("EAN13", "5901234123457", "5901234123457"),
    ("EAN8", "96385074", "96385074"),
    ("UPC", "036000291452", "0036000291452"),
    ("ITF14", "15400141288763", "15400141288763"),
    ("ITF", "1234567890", "1234567890"),
    ("codabar", "A40156B", "A40156B"),
]
# format, text, zint's symbology and options for the same symbol
COMPARED_WITH_ZINT = [
    ("MSI", "1234567", ["-b", "MSI_PLESSEY"]),
    ("pharmacode", "131070", ["-b", "PHARMA"]),
    ("EAN5", "52495", ["-b", "EANX"]),
    ("EAN2", "53", ["-b", "EANX"]),
]
QR_LEVELS = ["L", "M", "Q", "H"]
DPIS = [203, 300]

PICTURE_READY = """
    const n = Konva.stages[0].findOne('#' + arguments[0]);
    return !!(n && n.image() && n.image().complete && n.image().naturalWidth > 0);
"""


class Codes:
    def __init__(self, page, out_dir):
        self.page, self.out_dir, self.count = page, out_dir, 0
        label = page.view()["label"]
        self.centre = (label["width"] / 2, label["height"] / 2)

    def render(self, shape, dpi):
        """Loads the code alone on the label and returns its rendered PNG's path."""
        self.count += 1
        shape = dict(shape, id=f"{shape['type']}-{self.count}", name="code", x=self.centre[0], y=self.centre[1])
        self.page.load([shape])
        wait_for(lambda: self.page.js(PICTURE_READY, shape["id"]), 10, f"the picture of {shape}")
        name = f"{self.count:02d}-{shape.get('format', 'qr')}-{shape.get('level', '')}-{dpi}.png"
        path = os.path.join(self.out_dir, name)
        with open(path, "wb") as out:
            out.write(self.page.label_png(dpi / 96))
        return path


def zbar(path):
    run = subprocess.run(["zbarimg", "--raw", "-q", path], capture_output=True, text=True)
    return run.stdout.splitlines()


def zint_modules(text, options):
    """zint's modules of the symbol as "1" (bar) and "0" (space), without the dump's padding."""
    dump = subprocess.run(["zint", *options, "-d", text, "--dump"], capture_output=True, text=True, check=True).stdout
    bits = "".join(f"{int(digit, 16):04b}" for digit in dump.split("\n")[0] if digit.strip())
    return bits.rstrip("0")


def rendered_modules(path, shape, modules, dpi):
    """Reads n modules off the middle row of the rendered bars: the picture is the bars of n equal modules
    with a margin of 0.1 px each side, stretched over the shape's box."""
    picture = decode_png(open(path, "rb").read())
    ratio = dpi / 96
    left = shape["x"] - shape["width"] / 2
    module = shape["width"] / modules
    stretch = shape["width"] / (modules * module + 0.2)
    y = shape["y"] * ratio
    row = ""
    for i in range(modules):
        x = (left + (0.1 + (i + 0.5) * module) * stretch) * ratio
        r, g, b = picture.pixel(x, y)
        row += "1" if (r + g + b) / 3 < 128 else "0"
    return row


def dark_pixels(path, left, top, right, bottom, dpi):
    picture = decode_png(open(path, "rb").read())
    ratio = dpi / 96
    return sum(1 for y in range(int(top * ratio), int(bottom * ratio)) for x in range(int(left * ratio), int(right * ratio))
               if sum(picture.pixel(x, y)) / 3 < 128)


def barcodes_read_by_zbar(codes):
    cx, cy = codes.centre
    for fmt, text, expected in READ_BY_ZBAR:
        for dpi in DPIS:
            shape = {"type": "barcode", "format": fmt, "text": text, "width": 240, "height": 80, "stroke": "#000000"}
            path = codes.render(shape, dpi)
            read = zbar(path)
            check(read == [expected], f"{fmt} {text!r} at {dpi} dpi reads as {read}, expected {expected!r}")
            # The value is printed in the 9 px under the bars (the bars of EAN and UPC reach into it at the guards).
            ink = dark_pixels(path, cx - 100, cy + 40 - 7, cx + 100, cy + 40, dpi)
            check(ink > 30, f"{fmt} at {dpi} dpi shows no value under its bars ({ink} dark pixels)")


def barcodes_compared_with_zint(codes):
    for fmt, text, options in COMPARED_WITH_ZINT:
        expected = zint_modules(text, options)
        for dpi in DPIS:
            # Two label px per module; without the value, the bars fill the box's height.
            shape = {"type": "barcode", "format": fmt, "text": text, "width": 2 * len(expected), "height": 60,
                     "stroke": "#000000", "displayValue": False}
            path = codes.render(shape, dpi)
            shape.update(x=codes.centre[0], y=codes.centre[1])
            got = rendered_modules(path, shape, len(expected), dpi)
            check(got == expected, f"{fmt} {text!r} at {dpi} dpi:\n  drawn {got}\n  zint  {expected}")


def qr_codes(codes):
    for level in QR_LEVELS:
        text = f"https://example.org/labels?level={level}"
        for dpi in DPIS:
            shape = {"type": "qrcode", "text": text, "level": level, "width": 120, "height": 120, "stroke": "#000000"}
            read = zbar(codes.render(shape, dpi))
            check(read == [text], f"QR at level {level}, {dpi} dpi reads as {read}")


def refused_data(codes):
    """Data a symbology refuses, and a QR text too long for its level, show a block of the stroke colour."""
    cx, cy = codes.centre
    for shape in [{"type": "barcode", "format": "CODE128", "text": "", "width": 120, "height": 40, "stroke": "#ff0000"},
                  {"type": "barcode", "format": "EAN13", "text": "1234567890123", "width": 120, "height": 40,
                   "stroke": "#ff0000"},
                  {"type": "qrcode", "text": "x" * 1500, "level": "H", "width": 40, "height": 40, "stroke": "#ff0000"}]:
        picture = decode_png(open(codes.render(shape, 203), "rb").read())
        ratio = 203 / 96
        inside = [picture.pixel((cx + dx) * ratio, (cy + dy) * ratio) for dx, dy in [(0, 0), (-18, -18), (18, 18)]]
        outside = picture.pixel((cx + shape["width"] / 2 + 3) * ratio, cy * ratio)
        check(all(p == (255, 0, 0) for p in inside) and outside == (255, 255, 255),
              f"{shape} shows {inside} inside and {outside} beside its box")


def every_code(page, out_dir):
    page.open_label(*LABEL_MM)
    codes = Codes(page, out_dir)
    for step in (barcodes_read_by_zbar, barcodes_compared_with_zint, qr_codes, refused_data):
        step(codes)
        print(f"{step.__name__}: ok", flush=True)


def test(sandbox, binary, out_dir):
    run_steps(sandbox, binary, out_dir, [every_code])
    print(f"pictures in {out_dir}")


if __name__ == "__main__":
    main(test)
