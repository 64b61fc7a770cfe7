#!/usr/bin/env python3
"""The print dialog on a 1280 x 720 screen (tests/with_display.sh --screen)
on the real program and the tests' private CUPS scheduler: a click of the
X pointer beside the dialog leaves it open, Escape closes it; and the
preview of a tall (28 x 89 mm) and of a wide (89 x 28 mm) label lies inside
its frame, and the frame inside the dialog's body as it is shown.

usage: dialog_place_test.py PATH-TO-vorpin CUPS-ENV-FILE
"""

from window.canvas import CanvasPage
from window.checks import check, wait_for
from window.keys import ESCAPE
from window.print_dialog import DIALOG, PrintDialogPage
from window.print_scheduler import client_env, read_env
from window.program import main
from window.webdriver import session
from window.x11 import xdotool

# The preview picture, its frame and the dialog's scrolling body, in viewport px.
PLACES_JS = """
const img = document.querySelector('[data-testid=print-preview]');
if (!img || !img.complete || img.naturalWidth === 0) return null;
const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
const frame = img.parentElement, style = getComputedStyle(frame);
const inner = box(frame);
inner[0] += parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft);
inner[1] += parseFloat(style.borderTopWidth) + parseFloat(style.paddingTop);
inner[2] -= parseFloat(style.borderRightWidth) + parseFloat(style.paddingRight);
inner[3] -= parseFloat(style.borderBottomWidth) + parseFloat(style.paddingBottom);
let body = frame.parentElement;
while (body && getComputedStyle(body).overflowY !== 'auto') body = body.parentElement;
return {picture: box(img), inner, frame: box(frame), body: box(body), natural: [img.naturalWidth, img.naturalHeight],
        view: [innerWidth, innerHeight]};
"""


def inside(a, b):
    return a[0] >= b[0] - 0.5 and a[1] >= b[1] - 0.5 and a[2] <= b[2] + 0.5 and a[3] <= b[3] + 0.5


def stays_on_a_click_beside(canvas, ui):
    ui.open()
    box = ui.rect(DIALOG)
    canvas.js("window.__clicks = 0; document.addEventListener('click', () => { window.__clicks += 1; }, true);"
              "return null")
    # Left of the dialog's box, halfway down, on the dimmed area.
    canvas.pointer_to(box["x"] / 2, box["y"] + box["height"] / 2)
    xdotool("click", 1)
    wait_for(lambda: canvas.js("return window.__clicks") == 1, 10, "the click beside the dialog handled")
    canvas.settle()
    check(ui.is_open(), "the print dialog closed on a click beside it")
    ui.keys(ESCAPE)
    wait_for(lambda: not ui.is_open(), 10, "Escape to close the print dialog")


def preview_fits(canvas, ui, width_mm, height_mm):
    canvas.open_label(width_mm, height_mm)
    ui.open()
    places = wait_for(lambda: canvas.js(PLACES_JS), 20, "the preview picture")
    check(places["view"][1] == 720, f"the view is {places['view']}, not of a 1280 x 720 screen")
    what = f"{width_mm} x {height_mm} mm"
    check(inside(places["picture"], places["inner"]), f"{what}: the picture {places['picture']} leaves its frame's"
          f" inside {places['inner']}")
    check(inside(places["frame"], places["body"]), f"{what}: the frame {places['frame']} leaves the dialog's body"
          f" {places['body']}")
    p = places["picture"]
    print(f"{what}: a {p[2] - p[0]:.0f} x {p[3] - p[1]:.0f} px picture of {places['natural']} in a"
          f" {places['frame'][2] - places['frame'][0]:.0f} x {places['frame'][3] - places['frame'][1]:.0f} px frame",
          flush=True)
    ui.cancel()


def test(sandbox, binary, env_file):
    with session(binary, sandbox, **client_env(sandbox, read_env(env_file))) as driver:
        canvas = CanvasPage(driver)
        canvas.wait_ready()
        ui = PrintDialogPage(driver)
        stays_on_a_click_beside(canvas, ui)
        print("stays_on_a_click_beside: ok", flush=True)
        for size in ((28, 89), (89, 28)):
            preview_fits(canvas, ui, *size)


if __name__ == "__main__":
    main(test)
