#!/usr/bin/env python3
"""Label Setup over stored labels on the real program through WebKit's
WebDriver: with an 89 x 28 mm label opened from the open dialog and looked
at in Label Setup, a 62 x 29 mm label opened over it shows 62 x 29 in Label
Setup's fields and preview the first time it opens; "Apply Changes" with
nothing changed closes it and leaves the design saved and its size as it is.

Usage: label_setup_test.py PATH-TO-vorpin PATH-TO-vorpin-invoke"""

from window.checks import check, wait_for
from window.open_dialog import DIALOG, OpenDialogPage
from window.page import literal
from window.program import main
from window.webdriver import ELEMENT, session

SETUP = "//div[@role='dialog'][.//h3[normalize-space()='Label Setup']]"


def open_stored(ui, name):
    ui.open()
    ui.click(ui.card(name))
    ui.wait_toast(f'Successfully loaded "{name}"')
    wait_for(lambda: ui.shown(DIALOG) is None, 10, "the open dialog to close")
    check(not ui.design()["unsaved"], f"{name} opened unsaved")


def open_setup(ui):
    ui.click(ui.wait_shown("//*[@data-testid='size-zoom-bar']//button[@title='Configure Label Size']",
                           "the size bar's set-up button"))
    ui.wait_shown(SETUP, "Label Setup")


def shown_size(ui):
    """The width and height fields' texts and the preview's captions, once the field with the focus is the width."""
    width, height = (ui.labelled_field(SETUP, label) for label in ("Width", "Height"))
    wait_for(lambda: ui.js("return document.activeElement === arguments[0]", {ELEMENT: width}), 10,
             "the focus in Width")
    captions = ui.js("return [...document.querySelectorAll('[role=dialog] span')].map((s) => s.textContent)"
                     ".filter((t) => / mm$/.test(t))")
    return (ui.prop(width, "value"), ui.prop(height, "value")), captions


def close_setup(ui, button):
    ui.click_text(f"{SETUP}//button[normalize-space()={literal(button)}]", button)
    wait_for(lambda: ui.shown(SETUP) is None, 10, "Label Setup to close")


def test(sandbox, binary, invoke_binary):
    with session(binary, sandbox) as driver:
        ui = OpenDialogPage.over_store(driver, sandbox, invoke_binary)
        ui.seed("Address", "ADDRESS089", width=89, height=28)
        ui.seed("Shelf", "SHELF00062", width=62, height=29)
        open_stored(ui, "Address")
        open_setup(ui)
        fields, _ = shown_size(ui)
        check(fields == ("89", "28"), f"Label Setup over the 89 x 28 label shows {fields}")
        close_setup(ui, "Cancel")

        open_stored(ui, "Shelf")
        open_setup(ui)
        fields, captions = shown_size(ui)
        check(fields == ("62", "29") and captions == ["62 mm", "29 mm"],
              f"Label Setup over the 62 x 29 label shows the fields {fields} beside the preview's {captions}")
        print(f"Label Setup over the 62 x 29 label: fields {fields}, preview {captions}", flush=True)
        close_setup(ui, "Apply Changes")
        design = ui.design()
        check(not design["unsaved"] and (design["labelWidth"], design["labelHeight"]) == (62, 29),
              f"after Apply Changes with nothing changed: {design}")


if __name__ == "__main__":
    main(test)
