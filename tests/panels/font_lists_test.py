#!/usr/bin/env python3
"""The floating toolbar's Font Size and Font Family lists hold the keys while
open, on the real program through WebKit's WebDriver: with a list opened by
its toggle, ArrowDown and ArrowUp move the list's highlight and not the
selected text, Escape closes the list alone and keeps the selection, and
Enter picks the highlighted size.

Usage: font_lists_test.py PATH-TO-vorpin"""

from window.checks import check, wait_for
from window.editor import Editor
from window.keys import ARROW_DOWN, ARROW_UP, ENTER, ESCAPE
from window.program import main
from window.webdriver import WebDriver

TOOLBAR = "//div[@data-testid='floating-toolbar']"
TEXT = {"id": "t1", "name": "t1", "type": "text", "x": 110, "y": 55, "width": 120, "height": 30, "text": "Shelf",
        "fontSize": 20, "fontFamily": "Arial"}


def listbox(label):
    return f"{TOOLBAR}//div[@role='listbox'][@aria-label='{label}']"


def lists_hold_keys(page):
    page.load([TEXT])
    page.js("window.vorpinEditor.designStore.getState().selectShape('t1'); return null")
    page.wait_shown(TOOLBAR, "the floating toolbar")
    kept = {k: page.record("t1")[k] for k in ("x", "y", "fontSize", "fontFamily")}

    def unchanged(what):
        check(page.state()["selected"] == ["t1"], f"{what} changed the selection: {page.state()['selected']}")
        now = {k: page.record("t1")[k] for k in kept}
        check(now == kept, f"{what} changed the text: {now} from {kept}")

    for label in ("Font Size", "Font Family"):
        page.click(page.wait_shown(f"{TOOLBAR}//button[@aria-label='{label}']", f"the {label} toggle"))
        rows = f"{listbox(label)}/div[@role='option']"
        page.wait_shown(listbox(label), f"the {label} list")
        page.keys(ARROW_DOWN, ARROW_DOWN, ARROW_DOWN, ARROW_UP)
        wait_for(lambda: page.count(f"{rows}[2][@aria-selected='true']") == 1, 10, f"the second row of {label} lit")
        check(page.count(f"{rows}[@aria-selected='true']") == 1, f"more than one row of {label} lit")
        unchanged(f"the arrows in the {label} list")
        page.keys(ESCAPE)
        wait_for(lambda: page.shown(listbox(label)) is None, 10, f"the {label} list to close on Escape")
        page.settle()
        unchanged(f"Escape in the {label} list")
        check(page.shown(TOOLBAR) is not None, f"Escape in the {label} list closed the toolbar")
        print(f"{label}: the arrows moved the list's highlight, Escape closed the list alone", flush=True)

    # Enter picks the lit size: the third preset after three presses.
    page.click(page.wait_shown(f"{TOOLBAR}//button[@aria-label='Font Size']", "the Font Size toggle"))
    page.wait_shown(listbox("Font Size"), "the Font Size list")
    page.keys(ARROW_DOWN, ARROW_DOWN, ARROW_DOWN, ENTER)
    wait_for(lambda: page.record("t1")["fontSize"] == 9, 10, f"the size 9 picked: {page.record('t1')}")
    wait_for(lambda: page.shown(listbox("Font Size")) is None, 10, "the list to close on the pick")
    check(page.state()["selected"] == ["t1"], "the pick changed the selection")


def test(sandbox, binary):
    driver = WebDriver(binary, sandbox)
    try:
        driver.start()
        page = Editor(driver)
        page.wait_ready()
        page.open_label(60, 30)
        lists_hold_keys(page)
        driver.end()
    finally:
        driver.stop()


if __name__ == "__main__":
    main(test)
