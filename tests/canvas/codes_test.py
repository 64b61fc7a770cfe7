#!/usr/bin/env python3
"""Barcodes and QR codes as they leave the program, from a table of cases:
each of the thirteen symbologies and a QR code at each error-correction
level, EAN-13 and UPC-A guarded and flat at box widths of 100 to 300 px,
texts beyond ASCII, and data a code cannot carry. Each case is drawn alone on
the label of the real page and read from three pictures: the label at
300 dpi on white, the 203 dpi print picture, and the dots of the raw ZPL job
that `print_label_protocol` sends for that picture to the private print
scheduler's raw queue. zbarimg and zxing-cpp must both read exactly the data
from each; MSI and pharmacode, which neither reads, and EAN-5 and EAN-2, which
zxing-cpp does not read alone, are held module for module against zint. Data
a code cannot carry reads as nothing, shows the solid block in the box, and a
barcode's properties panel says "Invalid ..." when it is clicked.

Usage: codes_test.py PATH-TO-vorpin OUTPUT-FOLDER CUPS-ENV-FILE"""

import base64
import os
import subprocess
from concurrent.futures import ThreadPoolExecutor

from window.canvas import move, run_steps
from window.checks import check, wait_for
from window.code_reads import dots_to_grey, png_to_pgm, read_pgm, zbar, zint_modules, zxing
from window.label_jobs import decode_zpl
from window.print_scheduler import client_env, read_env, whole_files
from window.program import main

LABEL_MM = (100, 40)
PRINT_DPI, EXPORT_DPI = 203, 300
PANEL = "//aside[@data-testid='properties-panel']"
UPCA = ("upca.enable",)
CODE39_SET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"
LONG_TEXT = "Lot 2026-12 / Charge 4711: " + "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 " * 4
PICTURE_READY = """
    const n = Konva.stages[0].findOne('#' + arguments[0]);
    return !!(n && n.image() && n.image().complete && n.image().naturalWidth > 0);
"""


def barcode(fmt, text, width=240, height=80, **fields):
    return dict({"type": "barcode", "format": fmt, "text": text, "width": width, "height": height,
                 "stroke": "#000000", "fill": "transparent", "displayValue": True, "fontSize": 9, "textMargin": 0,
                 "flat": False}, **fields)


def qr(text, level="M", size=120):
    return {"type": "qrcode", "text": text, "level": level, "width": size, "height": size, "stroke": "#000000",
            "fill": "transparent"}


def reads(shape, text, zbar_text=None, zxing_text=None, zbar_settings=(), misses=()):
    """Both readers read `text` (or their own form of it) from every picture; from the (picture, reader) pairs
    of `misses` they may read nothing, but never anything else."""
    return {"shape": shape, "zbar": text if zbar_text is None else zbar_text,
            "zxing": text if zxing_text is None else zxing_text, "settings": zbar_settings, "misses": misses}


def like_zint(fmt, text, options, zbar_settings=None):
    """Bars equal to zint's symbol, two label px a module; zbarimg reads it too when given its settings."""
    modules = zint_modules(text, options)
    shape = barcode(fmt, text, width=2 * len(modules), height=60, displayValue=False)
    return {"shape": shape, "zint": modules, "zbar": text if zbar_settings is not None else None,
            "settings": zbar_settings or ()}


def refused(shape, notice=None):
    """The solid block, read as nothing; a barcode's panel shows `notice`."""
    return {"shape": shape, "refused": True, "notice": notice}


CASES = (
    [reads(barcode("CODE39", "ABC-123"), "ABC-123"),
     # Code 39's whole set, in three symbols with modules of at least two print dots.
     *[reads(barcode("CODE39", part, width=300), part) for part in (CODE39_SET[:15], CODE39_SET[15:30], CODE39_SET[30:])],
     reads(barcode("CODE93", "CODE93 TEST"), "CODE93 TEST"),
     reads(barcode("CODE128", "ABC-123456"), "ABC-123456"),
     reads(barcode("CODE128", "Mixed sets 0123456789 abc", width=300), "Mixed sets 0123456789 abc"),
     reads(barcode("CODE128", "TAB\tCTRL\x01\x1f~\x7fEND"), "TAB\tCTRL\x01\x1f~\x7fEND"),
     reads(barcode("EAN13", "590123412345"), "5901234123457")]
    # In 100 px the guarded form's modules are 0.89 px, 1.9 dots at 203 dpi: zxing-cpp's binarizer loses
    # the grey print picture (the printer's own dots it reads), as it does with the flat form at 90 px.
    + [reads(barcode("EAN13", "5901234123457", width=100, height=60), "5901234123457", misses=[("print", "zxing")])]
    + [reads(barcode("EAN13", "5901234123457", width=w, height=60, flat=flat), "5901234123457")
       for flat, widths in ((False, (117, 128, 135, 150, 165, 200, 250, 300)), (True, (100, 150, 300)))
       for w in widths]
    + [reads(barcode("UPC", "036000291452", width=w, height=60, flat=flat), "036000291452", zbar_settings=UPCA)
       for flat, widths in ((False, (100, 120, 128, 135, 150, 165, 200, 300)), (True, (100, 135, 300)))
       for w in widths]
    + [reads(barcode("EAN8", "96385074", width=w, height=60, flat=flat), "96385074")
       for flat, w in ((False, 100), (False, 135), (False, 240), (True, 135))]
    + [reads(barcode("ITF14", "15400141288763"), "15400141288763"),
       reads(barcode("ITF", "1234567890"), "1234567890"),
       # zxing-cpp gives Codabar's data without its start and stop characters.
       reads(barcode("codabar", "A40156B"), "A40156B", zxing_text="40156"),
       like_zint("EAN5", "52495", ["-b", "EANX"], ("ean5.enable",)),
       like_zint("EAN2", "53", ["-b", "EANX"], ("ean2.enable",)),
       like_zint("MSI", "1234567", ["-b", "MSI_PLESSEY"]),
       like_zint("pharmacode", "131070", ["-b", "PHARMA"]),
       like_zint("pharmacode", "3", ["-b", "PHARMA"]),
       like_zint("pharmacode", "0012", ["-b", "PHARMA"])]
    + [reads(qr(f"https://example.org/labels?level={level}", level), f"https://example.org/labels?level={level}")
       for level in "LMQH"]
    + [reads(qr("a😀b", "M"), "a😀b"),
       reads(qr("CRÈME brûlée, 12 €", "Q"), "CRÈME brûlée, 12 €"),
       reads(qr("日本語のラベル", "H"), "日本語のラベル"),
       reads(qr("Grüße 😀✓ 🏷️ Ünïcödé", "L"), "Grüße 😀✓ 🏷️ Ünïcödé"),
       reads(qr(LONG_TEXT, "L"), LONG_TEXT)]
    # Data a barcode cannot carry (format, text, stroke): the panel says "Invalid" and the format's shown name.
    + [refused(barcode(fmt, text, stroke=stroke), "Invalid " + fmt[0].upper() + fmt[1:]) for fmt, text, stroke in (
        ("CODE128", "", "#ff0000"), ("CODE128", "CRÈME", "#000000"), ("CODE128", "Ï01", "#000000"),
        ("CODE128", "café", "#000000"), ("CODE39", "AB_C", "#000000"), ("CODE93", "a_b", "#000000"),
        ("EAN13", "1234567890123", "#ff0000"), ("EAN13", "123", "#000000"), ("EAN8", "1234567a", "#000000"),
        ("EAN5", "1234", "#000000"), ("EAN2", "5x", "#000000"), ("UPC", "036000291453", "#000000"),
        ("ITF14", "123", "#000000"), ("ITF", "12345", "#000000"), ("MSI", "12a", "#000000"),
        ("pharmacode", "12abc", "#000000"), ("pharmacode", "2", "#000000"), ("pharmacode", "131071", "#000000"),
        ("codabar", "A12X4B", "#000000"), ("UPCE", "01245714", "#000000"))]
    # Impossible QR codes: too long for the level, empty, half a character beyond U+FFFF.
    + [refused(dict(qr("x" * 1500, "H", size=100), stroke="#ff0000")),
       refused(qr("", "M")),
       refused(qr("a\ud83db", "M"))]
)


def case_name(case):
    shape = case["shape"]
    kind = shape["format"] if shape["type"] == "barcode" else "QR " + shape["level"]
    flat = " flat" if shape.get("flat") else ""
    return f"{kind}{flat} {shape['text'][:30]!r} {shape['width']:g} px"


class Pictures:
    """Draws each case alone on the label and keeps its pictures: the 300 dpi label and the 203 dpi print
    picture as grey files, and the picture sent as a raw ZPL job."""

    def __init__(self, page, out_dir, env):
        self.page, self.out_dir, self.env = page, out_dir, env
        label = page.view()["label"]
        self.centre = (label["width"] / 2, label["height"] / 2)

    def draw(self, index, case):
        shape = dict(case["shape"], id=f"code-{index}", name="code", x=self.centre[0], y=self.centre[1])
        case["shape"] = shape
        self.page.load([shape])
        wait_for(lambda: self.page.js(PICTURE_READY, shape["id"]), 10, f"the picture of {case_name(case)}")
        paths = {}
        for what, dpi in (("label", EXPORT_DPI), ("print", PRINT_DPI)):
            png = self.page.label_png(dpi / 96)
            paths[what] = os.path.join(self.out_dir, f"{index:03d}-{what}-{dpi}.png")
            with open(paths[what], "wb") as out:
                out.write(png)
        case["pngs"] = paths
        reply = self.page.d.invoke("print_label_protocol", {"payload": {
            "printerName": self.env["VORPIN_CUPS_RAW_QUEUE"],
            "imageData": "data:image/png;base64," + base64.b64encode(open(paths["print"], "rb").read()).decode(),
            "width": LABEL_MM[0], "height": LABEL_MM[1], "offsetX": 0, "offsetY": 0, "copies": 1, "dpi": PRINT_DPI,
            "protocol": "ZPL", "rotate90": False, "printDepth": 12}})
        check(reply["ok"], f"{case_name(case)}: the print was refused: {reply['text']}")
        return self.notice(case) if case.get("notice") else []

    def notice(self, case):
        """Clicks the barcode on the canvas; once its section shows, the panel must say the value is invalid."""
        shape = case["shape"]
        # The loaded design has nothing selected: the section of the case before has gone.
        wait_for(lambda: self.page.js("""
            const panel = document.querySelector("[data-testid='properties-panel']");
            return !panel || !panel.innerText.includes('Barcode Style');"""), 10, "the panel without a barcode")
        x, y = self.page.screen(shape["x"] - shape["width"] / 4, shape["y"] - shape["height"] / 4)
        self.page.actions([move(x, y), {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}])
        self.page.release()
        shown = wait_for(lambda: self.page.js("""
            const panel = document.querySelector("[data-testid='properties-panel']");
            if (!panel || !panel.innerText.includes('Barcode Style')) return null;
            const notice = panel.querySelector("[role='alert']");
            return {notice: notice ? notice.innerText : ''};"""), 10, f"the barcode section of {case_name(case)}")
        case["shown"] = shown["notice"].split("\n")[0]
        return [] if shown["notice"].startswith(case["notice"]) else [
            f"{case_name(case)}: the panel shows {shown['notice']!r}, not {case['notice']!r}"]


def read_case(case, zpl_path, out_dir, index):
    """Every reader on every picture of the case: {picture: {reader: texts}} and the grey pictures."""
    grey = {}
    for what in ("label", "print"):
        path = case["pngs"][what][:-4] + ".pgm"
        png_to_pgm(case["pngs"][what], path)
        grey[what] = path
    print_picture = read_pgm(grey["print"])
    job = decode_zpl(open(zpl_path, "rb").read(), print_picture.width)
    grey["job"] = os.path.join(out_dir, f"{index:03d}-job-{PRINT_DPI}.pgm")
    dots_to_grey(job.dots).save(grey["job"])
    got = {}
    for what, path in grey.items():
        got[what] = {"zbar": zbar(path, case["settings"] if "settings" in case else ())}
        if "zint" not in case:
            got[what]["zxing"] = zxing(path)
    return got, grey


def bars_of(picture, shape, modules, ratio):
    """Reads n modules off the middle row of the bars: the picture of n equal modules with a margin of 0.1 px
    each side is stretched over the shape's box."""
    left = shape["x"] - shape["width"] / 2
    module = shape["width"] / modules
    stretch = shape["width"] / (modules * module + 0.2)
    return "".join("1" if picture.pixel((left + (0.1 + (i + 0.5) * module) * stretch) * ratio, shape["y"] * ratio) < 128
                   else "0" for i in range(modules))


def pixel_colour(png_path, x, y):
    """A pixel's red, green and blue (ImageMagick)."""
    channels = ",".join(f"%[fx:int(255*p{{{int(x)},{int(y)}}}.{c}+0.5)]" for c in "rgb")
    out = subprocess.run(["convert", png_path, "-format", channels, "info:"], capture_output=True, text=True, check=True)
    return tuple(int(v) for v in out.stdout.split(","))


def judge(case, got, grey):
    """The faults of one case, as texts; none when every picture reads as it must."""
    faults = []
    name = case_name(case)
    shape = case["shape"]
    for what, readers in got.items():
        if case.get("refused"):
            faults += [f"{name}: {reader} reads {texts} from the {what} picture" for reader, texts in readers.items()
                       if texts]
        else:
            for reader in ("zbar", "zxing"):
                want = case.get(reader)
                allowed = [[want], []] if (what, reader) in case.get("misses", ()) else [[want]]
                if want is not None and readers.get(reader) not in allowed:
                    faults.append(f"{name}: {reader} reads {readers.get(reader)} from the {what} picture, "
                                  f"expected {[want]}")
        picture = read_pgm(grey[what])
        ratio = (EXPORT_DPI if what == "label" else PRINT_DPI) / 96
        if "zint" in case:
            drawn = bars_of(picture, shape, len(case["zint"]), ratio)
            if drawn != case["zint"]:
                faults.append(f"{name}, {what} picture:\n  drawn {drawn}\n  zint  {case['zint']}")
        if what != "job" and shape["type"] == "barcode" and shape["displayValue"] and not case.get("refused"):
            # The value is printed in the 7 px above the box's foot (the guard bars reach into it).
            ink = picture.dark_in((shape["x"] - shape["width"] / 2 + 2) * ratio, (shape["y"] + shape["height"] / 2 - 7) * ratio,
                                  (shape["x"] + shape["width"] / 2 - 2) * ratio, (shape["y"] + shape["height"] / 2) * ratio)
            if not 0.02 < ink < 0.9:
                faults.append(f"{name}, {what} picture: {ink:.1%} dark under the bars, no value shown")
        if case.get("refused") and what != "job" and shape["stroke"] != "#000000":
            colour = pixel_colour(case["pngs"][what], shape["x"] * ratio, shape["y"] * ratio)
            if colour != (255, 0, 0):
                faults.append(f"{name}, {what} picture: the block is {colour}, not its stroke colour")
        if case.get("refused"):
            left, top = (shape["x"] - shape["width"] / 2) * ratio, (shape["y"] - shape["height"] / 2) * ratio
            right, bottom = left + shape["width"] * ratio, top + shape["height"] * ratio
            inside = picture.dark_in(left + 1, top + 1, right - 1, bottom - 1)
            beside = picture.dark_in(right + 2, top, right + 8, bottom)
            if inside != 1 or beside != 0:
                faults.append(f"{name}, {what} picture: {inside:.1%} of the box and {beside:.1%} beside it dark, "
                              f"not the solid block")
    return faults


def every_code(env):
    def every_code(page, out_dir):
        page.open_label(*LABEL_MM)
        pictures = Pictures(page, out_dir, env)
        capture = env["VORPIN_CUPS_RAW_CAPTURE"]
        before = set(whole_files(capture))
        faults = []
        for index, case in enumerate(CASES):
            faults += pictures.draw(index, case)
        # The queue sends its jobs in order, one connection each.
        jobs = wait_for(lambda: (lambda new: new if len(new) >= len(CASES) else None)(
            [name for name in whole_files(capture) if name not in before]), 120, f"{len(CASES)} ZPL jobs")
        check(len(jobs) == len(CASES), f"{len(jobs)} jobs for {len(CASES)} cases")
        with ThreadPoolExecutor(max_workers=6) as pool:
            results = list(pool.map(lambda i: read_case(CASES[i], os.path.join(capture, jobs[i]), out_dir, i),
                                    range(len(CASES))))
        print(f"{'case':<48} {'label 300 dpi':<28} {'print 203 dpi':<28} {'ZPL job':<28}")
        for case, (got, grey) in zip(CASES, results):
            faults += judge(case, got, grey)
            cells = []
            for what in ("label", "print", "job"):
                cell = " / ".join(f"{reader} {texts[0][:12] if texts else '-'}" for reader, texts in got[what].items())
                cells.append(cell + (" / zint" if "zint" in case else ""))
            print(f"{case_name(case):<48} " + " ".join(f"{c:<28}" for c in cells), flush=True)
        check(not faults, f"{len(faults)} faults:\n" + "\n".join(faults))
    return every_code


def test(sandbox, binary, out_dir, env_file):
    env = read_env(env_file)
    run_steps(sandbox, binary, out_dir, [every_code(env)], **client_env(sandbox, env))
    print(f"pictures in {out_dir}")


if __name__ == "__main__":
    main(test)
