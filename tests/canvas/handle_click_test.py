#!/usr/bin/env python3
"""A resize handle clicked without a move on the real program, with the real
X pointer (xdotool) through WebKit's WebDriver: on a label just opened from
the open dialog, a click on the shape selects it and a press and release on
each of two handles leaves the design saved, the Undo button disabled and no
undo step; a press on a handle moved 30 px then resizes the shape in one undo
step, so the presses met the handle.

Usage: handle_click_test.py PATH-TO-vorpin PATH-TO-vorpin-invoke"""

from window.canvas import CanvasPage, count_releases, release_handled
from window.checks import check, wait_for
from window.open_dialog import DIALOG, OpenDialogPage, stage_text
from window.program import main
from window.webdriver import session
from window.x11 import xdotool


def edits(page, files):
    """The undo steps, whether the design is unsaved and whether the header's Undo button is enabled."""
    undo = files.header_button("Undo")
    return page.state()["undoSteps"], files.globals()["unsaved"], not files.prop(undo, "disabled")


def test(sandbox, binary, invoke_binary):
    with session(binary, sandbox) as driver:
        page = CanvasPage(driver)
        files = OpenDialogPage.over_store(driver, sandbox, invoke_binary)
        box = {"id": "box", "type": "rectangle", "x": 110, "y": 55, "width": 80, "height": 40, "fill": "#88ccff"}
        files.seed("Shelf", "SHELF00001", width=60, height=30, content=stage_text(60, 30, [box]))
        files.open()
        files.click(files.card("Shelf"))
        files.wait_toast('Successfully loaded "Shelf"')
        wait_for(lambda: files.shown(DIALOG) is None, 10, "the open dialog to close")
        page.settle()
        check(edits(page, files) == (0, False, False), f"as opened: {edits(page, files)}")
        [shape] = page.state()["shapes"]
        count_releases(page)
        releases = 0

        # A click on the shape selects it: no edit either.
        page.pointer_to(*page.screen(shape["x"], shape["y"]))
        xdotool("click", 1)
        releases += 1
        release_handled(page, releases)
        wait_for(lambda: page.state()["selected"] == [shape["id"]], 10, "the shape selected")
        check(edits(page, files) == (0, False, False), f"after selecting the shape: {edits(page, files)}")

        for anchor in ("bottom-right", "middle-left"):
            page.pointer_to(*page.handle_point(anchor))
            xdotool("mousedown", 1, "mouseup", 1)
            releases += 1
            release_handled(page, releases)
            check(edits(page, files) == (0, False, False), f"after a click on the {anchor} handle: {edits(page, files)}")
            check(page.record(shape["id"]) == shape, f"the {anchor} click changed the shape: {page.record(shape['id'])}")
            print(f"a click on the {anchor} handle: no undo step, the design saved", flush=True)

        x, y = page.pointer_to(*page.handle_point("middle-right"))
        xdotool("mousedown", 1, "mousemove", x + 10, y, "mousemove", x + 20, y, "mousemove", x + 30, y, "mouseup", 1)
        releases += 1
        release_handled(page, releases)
        resized = page.record(shape["id"])
        check(resized["width"] > shape["width"] + 5, f"the drag on the handle left the width {resized['width']}")
        check(edits(page, files) == (1, True, True), f"after the drag on the handle: {edits(page, files)}")


if __name__ == "__main__":
    main(test)
