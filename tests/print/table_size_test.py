#!/usr/bin/env python3
"""A table's size typed in the properties panel on the real program and the
tests' private CUPS scheduler: the sidebar's 3 x 2 table given Width 56 and
Height 23 mm is drawn on the canvas at 56 x 23 mm, read from the screen's
pixels, and printed as ZPL at 203 dpi at 56 x 23 mm, read from the job's
dots that reach the capture listener (both within 0.5 mm, the table's
border line included).

usage: table_size_test.py PATH-TO-vorpin CUPS-ENV-FILE
"""

from window.canvas import PX_PER_MM, move
from window.checks import check, wait_for
from window.editor import Editor
from window.label_jobs import decode_zpl
from window.print_dialog import PrintDialogPage
from window.print_scheduler import client_env, read_env
from window.program import main
from window.webdriver import session

PANEL = "//aside[@data-testid='properties-panel']"
SIZE = (56, 23)
TOLERANCE_MM = 0.5


def box_of(rows):
    """(width, height) of the smallest box holding every true entry of rows of flags, in entries."""
    ys = [y for y, row in enumerate(rows) if any(row)]
    xs = [x for row in rows for x, dark in enumerate(row) if dark]
    check(ys and xs, "nothing dark to measure")
    return max(xs) - min(xs) + 1, max(ys) - ys[0] + 1


def check_size(what, size_mm):
    off = [abs(got - want) for got, want in zip(size_mm, SIZE)]
    check(max(off) <= TOLERANCE_MM, f"{what}: {size_mm[0]:.2f} x {size_mm[1]:.2f} mm, not {SIZE[0]} x {SIZE[1]}")
    print(f"{what}: {size_mm[0]:.2f} x {size_mm[1]:.2f} mm", flush=True)


def type_size(page):
    page.press("Add Table")
    wait_for(lambda: [s["type"] for s in page.state()["shapes"]] == ["table"], 10, "the added table")
    table = page.state()["shapes"][0]
    check((table["rows"], table["cols"]) == (2, 3), f"the sidebar's table is {table['rows']} x {table['cols']}")
    for side, value in zip(("Width", "Height"), SIZE):
        page.retype(page.labelled_field(PANEL, f"{side} (mm)"), str(value))
    wait_for(lambda: abs(page.state()["shapes"][0]["height"] - SIZE[1] * PX_PER_MM) < 1e-6, 10, "the typed height")
    return table["id"]


def drawn_size(page):
    """The table's border as the canvas draws it, measured on a screenshot once nothing is selected."""
    # A click on the label's empty corner clears the selection, so that no handle lies over the border.
    x, y = page.screen(2 * PX_PER_MM, 2 * PX_PER_MM)
    page.actions([move(x, y), {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}])
    page.release()
    wait_for(lambda: page.state()["selected"] == [], 10, "the selection cleared")
    page.settle()
    view = page.view()
    picture = page.screenshot()
    left, top = page.screen(0, 0)
    right, bottom = page.screen(view["label"]["width"], view["label"]["height"])
    # The border's dark grey, not the grid's light lines nor the label's blue outline.
    dark = [[max(p) < 100 and max(p) - min(p) < 40 for p in picture.pixels((left + 3, y, right - left - 6, 1))]
            for y in range(int(top) + 3, int(bottom) - 3)]
    width, height = box_of(dark)
    px_per_mm = view["scale"] * PX_PER_MM
    check_size("drawn on the canvas", (width / px_per_mm, height / px_per_mm))


def printed_size(page, env):
    ui = PrintDialogPage(page.d)
    ui.open()
    ui.choose("Printer", env["VORPIN_CUPS_RAW_QUEUE"])
    wait_for(lambda: not ui.field_disabled("DPI"), 20, "the DPI field freed by the raw queue")
    ui.choose("Print Protocol", "ZPL Protocol")
    ui.choose("DPI", "203")
    ui.preview((639, 319))
    job = decode_zpl(open(ui.print_to(env["VORPIN_CUPS_RAW_CAPTURE"]), "rb").read(), 639)
    dots_wide, dots_high = box_of(job.dots)
    check_size("printed at 203 dpi", (dots_wide * 25.4 / 203, dots_high * 25.4 / 203))


def test(sandbox, binary, env_file):
    env = read_env(env_file)
    with session(binary, sandbox, **client_env(sandbox, env)) as driver:
        page = Editor(driver)
        page.wait_ready()
        page.open_label(80, 40)
        type_size(page)
        drawn_size(page)
        printed_size(page, env)


if __name__ == "__main__":
    main(test)
