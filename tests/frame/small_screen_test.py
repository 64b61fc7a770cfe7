#!/usr/bin/env python3
"""The main window on a screen smaller than its configured size (the X
server's screen is 1280 x 720, tests/with_display.sh --screen): the window
opens within the screen and can be made no smaller than the screen allows,
the workspace takes what is left beside the sidebar and the properties, and
the size bar and the buttons at the foot of the label set-up, export and
open dialogs are on screen, where a click at their middle lands on them.

Usage: small_screen_test.py PATH-TO-vorpin"""

from window.checks import check, wait_for
from window.editor import Editor
from window.program import App, main
from window.webdriver import ELEMENT, WebDriver
from window.x11 import position, properties, windows_by_label

SCREEN = (1280, 720)

# Where an element is in the view, and whether a click at its middle reaches it.
PLACE_JS = """
const element = arguments[0];
const r = element.getBoundingClientRect();
const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, view: [innerWidth, innerHeight],
        reached: !!hit && (hit === element || element.contains(hit)), hit: hit ? hit.outerHTML.slice(0, 160) : null};
"""


class SmallScreen(Editor):
    def on_screen(self, element_id, what):
        place = self.js(PLACE_JS, {ELEMENT: element_id})
        width, height = place["view"]
        inside = place["left"] >= 0 and place["top"] >= 0 and place["right"] <= width and place["bottom"] <= height
        check(inside and place["reached"], f"{what} is not on screen: {place}")

    def dialog_button(self, text):
        return self.find(f'//*[@role="dialog"]//button[normalize-space(.)="{text}"]')

    def dialog_shown(self):
        return self.js("return !!document.querySelector('[role=dialog]')")


def window_fits(sandbox, binary):
    """The window as the program shows it after its start-up, read from the X server."""
    app = App(binary, sandbox)
    try:
        wid = wait_for(lambda: windows_by_label().get("main"), 30, "the main window", app)
        app.wait_trace("show", "main", 60)
        win = properties(wid, min_size_hint=True)
        check(win["size"] == (1200, 720), f"main size {win['size']} on a {SCREEN} screen")
        check(win["min_size"] == (1200, 720), f"main minimum size {win['min_size']} on a {SCREEN} screen")
        x, y, width, height = position(wid)
        check(x >= 0 and y >= 0 and x + width <= SCREEN[0] and y + height <= SCREEN[1], f"the window lies at {x},{y}")
    finally:
        code = app.stop()
    check(code == 0, f"exit code {code}:\n{app.stderr()}")


def layout_fits(page):
    view = page.view()
    check(view["inner"] == [1200, 720], f"the page's view is {view['inner']}")
    # The workspace shrinks with the window: 1200 - 64 - 280 by 720 - 56.
    check((view["width"], view["height"]) == (856, 664), f"the canvas is {view['width']} x {view['height']}")
    page.on_screen(page.find('//*[@data-testid="size-zoom-bar"]'), "the size and zoom bar")
    page.on_screen(page.labelled("Zoom In"), "the size bar's Zoom In")


def dialog_footers(page):
    # Each row: how the dialog opens, the button at its foot, how it closes.
    rows = [
        ("Configure Label Size", "Apply Changes", "Cancel"),
        ("Export", "Export", "Cancel"),
    ]
    for opener, foot, closer in rows:
        page.press(opener)
        page.on_screen(page.dialog_button(foot), f"{foot} of the dialog opened by {opener}")
        page.click(page.dialog_button(closer))
        wait_for(lambda: not page.dialog_shown(), 10, f"the dialog of {opener} closed")
    # The open dialog's foot holds the paging and the page size.
    page.press("Open")
    page.on_screen(page.dialog_button("Next"), "Next of the open dialog")
    page.click(page.find('//*[@role="dialog"]//button[normalize-space(.)="Close"]'))
    wait_for(lambda: not page.dialog_shown(), 10, "the open dialog closed")


def test(sandbox, binary):
    window_fits(sandbox, binary)
    print("window_fits: ok", flush=True)
    driver = WebDriver(binary, sandbox)
    try:
        driver.start()
        page = SmallScreen(driver)
        page.wait_ready()
        for step in (layout_fits, dialog_footers):
            step(page)
            print(f"{step.__name__}: ok", flush=True)
        driver.end()
    finally:
        driver.stop()


if __name__ == "__main__":
    main(test)
