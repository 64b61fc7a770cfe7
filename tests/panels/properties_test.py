#!/usr/bin/env python3
"""The properties panel on the real program through WebKit's WebDriver: the
sections follow shapes clicked on the canvas; dragging a slider with three
shapes selected is one undo step that Ctrl+Z takes back whole; an emptied
or lettered size field never writes NaN; a barcode switched to EAN13 by
its format chooser shows the notice of an invalid value; its format list opens inside the window; an image's crop editor shows the
picture under its four handles, whose round thumbs all show; a system family
that the back end lists (from the test's fontconfig file) is chosen for a
table's text and drawn in it; and a table grows from 2 x 2 to 4 x 3 and
back by its Rows and Columns fields, keeping its texts, also while a field
is emptied to be retyped.

Usage: properties_test.py PATH-TO-vorpin OUTPUT-FOLDER"""

import base64
import os

from window.canvas import move, run_steps, without_folder
from window.checks import check, wait_for
from window.keys import BACKSPACE, CONTROL
from window.pictures import near
from window.program import FONT_FAMILIES, main

PANEL = "//aside[@data-testid='properties-panel']"
INTERFACE_FONTS = 13


def seed(page, shapes):
    """Adds shapes of kinds with their defaults (kind, fields) and loads them as a fresh document: no history,
    nothing selected. Returns the ids."""
    return page.js("""
        const store = window.vorpinEditor.designStore;
        const ids = arguments[0].map(([kind, fields]) => store.getState().addShape(kind, fields));
        store.getState().loadDesign(store.getState().shapes);
        return ids;""", shapes)


def click_shape(page, shape_id, shift=False):
    """Presses and releases on the shape on the canvas, a quarter of its size up and left of its centre (off a
    table's inner borders), with Shift held when asked."""
    record = page.record(shape_id)
    x, y = page.screen(record["x"] - record["width"] / 4, record["y"] - record["height"] / 4)
    pointer = [move(x, y), {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]
    if shift:
        keys = [{"type": "keyDown", "value": "\ue008"}, {"type": "pause"}, {"type": "pause"}, {"type": "keyUp", "value": "\ue008"}]
        page.actions([{"type": "pause"}] + pointer, keys)
    else:
        page.actions(pointer)
    page.release()


def panel_title(page):
    return page.js("return document.querySelector('.properties-panel-title').textContent")


def section_titles(page):
    return page.js("""return [...document.querySelectorAll("[data-testid='properties-panel'] div[role=button][aria-expanded]")]
        .map((e) => e.textContent)""")


def wait_sections(page, expected):
    wait_for(lambda: section_titles(page) == expected, 10, f"the sections {expected} (shown: {section_titles(page)})")


def undo_steps(page):
    return page.state()["undoSteps"]


def sections_follow_the_selection(page):
    page.open_label(80, 40)
    a, b, c = seed(page, [("rectangle", {"x": 60, "y": 40}), ("rectangle", {"x": 150, "y": 40}),
                          ("rectangle", {"x": 240, "y": 40})])
    wait_for(lambda: "Select an object to view its properties." in page.js(
        "return document.querySelector(arguments[0]).textContent", "[data-testid='properties-panel']"), 10, "the hint")
    check(panel_title(page) == "Properties", f"title without selection: {panel_title(page)!r}")
    click_shape(page, a)
    wait_sections(page, ["Basics", "Stroke Style", "Corner Style"])
    check(panel_title(page) == "Rectangle 1", f"title of one rectangle: {panel_title(page)!r}")
    click_shape(page, b, shift=True)
    click_shape(page, c, shift=True)
    wait_for(lambda: panel_title(page) == "3 Objects", 10, f"the title of three shapes ({panel_title(page)!r})")
    records = [page.record(i) for i in (a, b, c)]
    union = max(r["x"] + r["width"] / 2 for r in records) - min(r["x"] - r["width"] / 2 for r in records)
    shown = page.js("return document.getElementById('basics-width').value")
    check(shown == page.js("return String(Math.round(arguments[0] / 3.779528 * 100) / 100)", union),
          f"Width shows {shown}, not the union box of {union} px")


def slider_drag_is_one_undo_step(page):
    """Follows the previous step: three rectangles selected."""
    ids = page.state()["selected"]
    check(len(ids) == 3, f"selected: {ids}")
    page.click(PANEL + "//label[text()='Dash']")
    slider = PANEL + "//input[@type='range' and @aria-label='Dash Size']"
    box = page.rect(slider)
    check(undo_steps(page) == 1, f"the Dash box made {undo_steps(page)} undo steps")
    before = page.record(ids[0])["strokeDash"]
    # From the thumb of the stored length to the slider's right end, in small moves.
    x0 = box["x"] + box["width"] * (before[0] - 1) / 24
    y = box["y"] + box["height"] / 2
    ticks = [move(x0, y), {"type": "pointerDown", "button": 0}]
    ticks += [move(x0 + (box["x"] + box["width"] - x0) * i / 10, y, 30) for i in range(1, 11)]
    ticks.append({"type": "pointerUp", "button": 0})
    page.actions(ticks)
    page.release()
    wait_for(lambda: page.record(ids[0])["strokeDash"] == [25, 25], 5, "the dragged dash length")
    dashes = [page.record(i)["strokeDash"] for i in ids]
    check(all(d == [25, 25] for d in dashes), f"dash lengths after the drag: {dashes}")
    check(undo_steps(page) == 2, f"the drag made {undo_steps(page) - 1} undo steps")
    check(page.js("return document.querySelector(arguments[0]).textContent.includes('25 px')",
                  "[data-testid='properties-panel']"), "the slider header does not read 25 px")

    # Ctrl+Z with the focus off the slider takes the whole drag back.
    page.click(PANEL + "//*[contains(@class, 'properties-panel-title')]")
    page.keys((CONTROL, "z"))
    wait_for(lambda: all(page.record(i)["strokeDash"] == before for i in ids), 5, "the undone drag")
    check(undo_steps(page) == 1, f"{undo_steps(page)} undo steps after one undo")


def size_fields_never_write_nan(page):
    """Follows the previous step: an emptied or lettered Width counts as 0, which the store raises to its minimum."""
    ids = page.state()["selected"]
    field = PANEL + "//input[@id=" + PANEL + "//label[starts-with(text(), 'Width')]/@for]"
    for typed in (BACKSPACE, "abc"):
        page.retype(field, typed)
        wait_for(lambda: all(page.record(i)["width"] == 2.01 for i in ids), 5, f"the width after typing {typed!r}")
    page.retype(field, "20")
    wait_for(lambda: all(abs(page.record(i)["width"] - 20 * 3.779528) < 1e-9 for i in ids), 5,
             f"the typed width (widths {[page.record(i)['width'] for i in ids]}, field"
             f" {page.js('return document.getElementById(arguments[0]).value', 'basics-width')!r})")
    stored = page.js("return JSON.stringify(window.vorpinEditor.designStore.getState().shapes)")
    check("null" not in stored and "NaN" not in stored, "a record holds a value that is no number")


def invalid_ean13_notice(page):
    page.open_label(80, 40)
    [code] = seed(page, [("barcode", {"text": "123", "format": "CODE128", "x": 150, "y": 75})])
    click_shape(page, code)
    wait_sections(page, ["Basics", "Barcode Style", "Font Style"])
    check(page.count(PANEL + "//*[@role='alert']") == 0, "a notice for a valid CODE128 value")
    chooser = PANEL + "//label[text()='Barcode Format']/following-sibling::*//button"
    for fmt in ("EAN13", "CODE128"):
        page.click(chooser)
        # Also once the notice has pushed the chooser down to the window's foot, its list opens inside the window.
        place = page.js("const r = document.querySelector('[role=listbox]').getBoundingClientRect();"
                        "return [r.top, r.bottom, innerHeight, document.querySelector('[role=listbox]').scrollHeight]")
        check(place[0] >= 0 and place[1] <= place[2] and place[1] - place[0] >= 80,
              f"the format list lies at y {place[0]} to {place[1]} of a window {place[2]} high")
        page.click(f"//li[@role='option'][.//*[text()='{fmt}']]")
        wait_for(lambda: page.record(code)["format"] == fmt, 5, f"the format {fmt}")
        notice = page.js("const n = document.querySelector(\"[data-testid='properties-panel'] [role='alert']\");"
                         "return n && n.innerText")
        if fmt == "EAN13":
            for line in ("Invalid EAN13", "The format requires 12 or 13 digits. The 13th digit is a checksum.",
                         "Example: 1234567890128", "Please correct your value according to the format requirements."):
                check(notice and line in notice, f"the notice lacks {line!r}: {notice!r}")
        else:
            check(notice is None, f"CODE128 still shows a notice: {notice!r}")


# A picture of 200 x 100 source pixels, red all over.
RED_PICTURE = "data:image/svg+xml;base64," + base64.b64encode(
    b'<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">'
    b'<rect width="200" height="100" fill="#cc2020"/></svg>').decode()
RED = (0xcc, 0x20, 0x20)
HANDLE_BLUE = (0x0a, 0x84, 0xff)


def crop_handles_show(page, out_dir):
    page.open_label(80, 40)
    [image] = seed(page, [("image", {"x": 150, "y": 75, "width": 100, "height": 50, "src": RED_PICTURE,
                                     "originalWidth": 200, "originalHeight": 100, "hasCrop": True, "cropLeft": 0,
                                     "cropTop": 0, "cropRight": 200, "cropBottom": 100})])
    wait_for(lambda: page.node(image) is not None, 10, "the image's node")
    click_shape(page, image)
    wait_for(lambda: "Image Style" in section_titles(page), 10, f"the Image Style section ({section_titles(page)})")
    picture = PANEL + "//input[@aria-label='Crop Left']/preceding-sibling::img"
    wait_for(lambda: page.js("const i = document.evaluate(arguments[0], document, null, 9, null).singleNodeValue;"
                             "return i.complete && i.naturalWidth > 0", picture), 10, "the picture in the crop editor")
    # The panel scrolled to the editor, as the user does.
    page.js("document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.scrollIntoView({block: 'center'});"
            "return null", picture)
    page.settle()
    grounds = page.js("""return ['Left', 'Top', 'Right', 'Bottom'].map((side) =>
        getComputedStyle(document.querySelector(`input[aria-label='Crop ${side}']`)).backgroundColor)""")
    check(grounds == ["rgba(0, 0, 0, 0)"] * 4, f"the crop handles' grounds are {grounds}")
    shot = page.screenshot(os.path.join(out_dir, "crop-editor.png"))
    ratio = shot.width / page.view()["inner"][0]
    # The picture ignores the pointer, so the driver will not measure it: the page does.
    box = page.js("const r = document.evaluate(arguments[0], document, null, 9, null).singleNodeValue"
                  ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]", picture)
    left, top, width, height = (c * ratio for c in box)
    # Along the handles' tracks, away from their thumbs, the picture shows.
    for fx, fy in [(0.3, 0.5), (0.7, 0.5), (0.5, 0.3), (0.5, 0.7)]:
        seen = shot.pixel(left + fx * width, top + fy * height)
        check(near(seen, RED, 12), f"the crop editor shows {seen} at {fx}, {fy} of the picture")
    # Each thumb sits on the middle of its edge, half inside the editor.
    for side, (cx, cy) in [("left", (0, 0.5)), ("right", (1, 0.5)), ("top", (0.5, 0)), ("bottom", (0.5, 1))]:
        x0, y0 = left + cx * width, top + cy * height
        blue = sum(1 for dx in range(-9, 10) for dy in range(-9, 10)
                   if left <= x0 + dx < left + width and top <= y0 + dy < top + height
                   and near(shot.pixel(x0 + dx, y0 + dy), HANDLE_BLUE, 40))
        check(blue >= 8, f"the {side} handle's thumb shows {blue} blue pixels")


def text_width(page, family):
    return page.js("const c = document.createElement('canvas').getContext('2d');"
                   "c.font = '40px ' + arguments[0]; return c.measureText('Hamburgefonstiv').width;", family)


def system_font_chosen_and_drawn(page):
    families = page.js("return window.vorpinEditor.uiStore.getState().fontFamilies")
    check(families[INTERFACE_FONTS:] == [f for f in FONT_FAMILIES if f not in families[:INTERFACE_FONTS]],
          f"the system families were not appended: {families}")
    page.open_label(80, 40)
    [tid] = seed(page, [("table", {"x": 150, "y": 75, "cells": [[{"text": "Hamburg"}] * 3] * 3})])
    click_shape(page, tid)
    wait_sections(page, ["Basics", "Table Structure", "Default Text Style"])
    page.click(PANEL + "//label[text()='Font']/following-sibling::*//button")
    page.click("//li[@role='option'][.//*[text()='DejaVu Serif']]")
    wait_for(lambda: page.record(tid)["fontFamily"] == "DejaVu Serif", 5, "the chosen family")
    check(undo_steps(page) == 1, f"choosing a family made {undo_steps(page)} undo steps")
    drawn = page.js("""return Konva.stages[0].findOne('#' + arguments[0]).find('Text')
        .filter((n) => n.text() === 'Hamburg').map((n) => n.fontFamily())""", tid)
    check(len(drawn) == 9 and all("DejaVu Serif" in f for f in drawn), f"the cells are drawn in {drawn}")
    # The family is the machine's: the web view measures it unlike a family it lacks.
    serif, missing = text_width(page, '"DejaVu Serif"'), text_width(page, '"No Such Family"')
    check(abs(serif - missing) > 1, f"DejaVu Serif measures as a missing family ({serif} and {missing})")


def cell_texts(page, tid):
    return [[cell["text"] for cell in row] for row in page.record(tid)["cells"]]


def table_grows_and_shrinks(page):
    page.open_label(80, 40)
    [tid] = seed(page, [("table", {"x": 150, "y": 75, "rows": 2, "cols": 2, "rowHeights": [20, 20], "colWidths": [60, 60],
                                   "width": 120, "height": 40,
                                   "cells": [[{"text": "A"}, {"text": "B"}], [{"text": "C"}, {"text": "D"}]]})])
    click_shape(page, tid)
    wait_sections(page, ["Basics", "Table Structure", "Default Text Style"])
    rows = PANEL + "//input[@id=" + PANEL + "//label[text()='Rows']/@for]"
    cols = PANEL + "//input[@id=" + PANEL + "//label[text()='Columns']/@for]"
    page.retype(rows, "4")
    page.retype(cols, "3")
    wait_for(lambda: page.record(tid)["cols"] == 3, 5, "three columns")
    grown = page.record(tid)
    check(cell_texts(page, tid) == [["A", "B", ""], ["C", "D", ""], ["", "", ""], ["", "", ""]],
          f"cells of 4 x 3: {cell_texts(page, tid)}")
    check((grown["rowHeights"], grown["height"], grown["colWidths"], grown["width"]) == ([20] * 4, 80, [60] * 3, 180),
          f"lengths of 4 x 3: {grown['rowHeights']} {grown['height']} {grown['colWidths']} {grown['width']}")
    check(undo_steps(page) == 2, f"two structure changes made {undo_steps(page)} undo steps")

    # An emptied field while retyping leaves the table as it is and stays empty for the new number.
    page.click(rows)
    page.keys(BACKSPACE)
    check(page.js("return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.value", rows) == "",
          "the emptied Rows field shows a number")
    check(page.record(tid)["rows"] == 4 and undo_steps(page) == 2, "emptying the Rows field changed the table")
    page.keys("2")
    page.retype(cols, "2")
    wait_for(lambda: page.record(tid)["cols"] == 2, 5, "two columns again")
    check(cell_texts(page, tid) == [["A", "B"], ["C", "D"]], f"cells back at 2 x 2: {cell_texts(page, tid)}")
    back = page.record(tid)
    check((back["rows"], back["height"], back["width"]) == (2, 40, 120), f"size back at 2 x 2: {back['height']} {back['width']}")
    check(undo_steps(page) == 4, f"four structure changes made {undo_steps(page)} undo steps")


def main_test(sandbox, binary, out_dir):
    steps = [sections_follow_the_selection, slider_drag_is_one_undo_step, size_fields_never_write_nan,
             invalid_ean13_notice, system_font_chosen_and_drawn, table_grows_and_shrinks]
    run_steps(sandbox, binary, out_dir, [without_folder(step) for step in steps] + [crop_handles_show])


if __name__ == "__main__":
    main(main_test)
