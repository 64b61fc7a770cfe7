#!/usr/bin/env python3
"""The editing tools on the real program through WebKit's WebDriver: a PNG
chosen with the sidebar's file input is cropped, thresholded and added as an
image shape (a file that is no picture gets an error box, not the dialog); a layer row
dragged onto another changes the stacking order in one undo step, and a
typed layer name keeps its blanks; every tile of the shape picker adds its
shape inside the label; the context menu opens at the pointer (also from the
context button) and each entry works; the toolbar aligns a turned shape to
the margin, takes the workspace's width for a barcode's controls, and keeps
its Font Size field empty while a new size is typed.

Usage: tools_test.py PATH-TO-vorpin OUTPUT-FOLDER"""

import base64
import math
import os

from window.canvas import PX_PER_MM, move, run_steps
from window.checks import check, wait_for
from window.keys import BACKSPACE, CONTROL
from window.pictures import Picture, decode_png
from window.program import main
from window.x11 import position, windows_by_label, xdotool

SIDEBAR = "//nav[@data-testid='sidebar']"
IMPORT = "//div[@data-testid='image-import']"
PICKER = "//div[@data-testid='shape-picker']"
MENU = "//div[@data-testid='context-menu']"
TOOLBAR = "//div[@data-testid='floating-toolbar']"
NOT_A_PICTURE = "The file is not a picture that can be imported: choose a PNG, JPEG, GIF, BMP or WebP file."


def png_bytes(width, height, pixel):
    """An 8-bit RGB PNG whose pixel(x, y) gives (r, g, b)."""
    return Picture(width, height, bytes(c for y in range(height) for x in range(width) for c in pixel(x, y))).png()


def fixture_pixel(x, y):
    """200 x 100: a black frame in the outer 10 %, a grey (170) band and a black 40 x 40 square inside."""
    if x < 5 or x >= 195 or y < 5 or y >= 95:
        return (0, 0, 0)
    if 30 <= x < 90 and 20 <= y < 80:
        return (170, 170, 170)
    if 120 <= x < 160 and 30 <= y < 70:
        return (0, 0, 0)
    return (255, 255, 255)


def state(page):
    return page.state()


def choose_file(page, path):
    """Hands the file to the sidebar's file input, as the file chooser does."""
    element = page.find(SIDEBAR + "//input[@type='file']")
    page.d.request("POST", f"/element/{element}/value", {"text": path})


def finished_runs(page):
    return page.js("const c = document.querySelector(\"[data-testid='processed-image']\");"
                   "return c ? Number(c.dataset.finishedRuns) : -1")


def processed_size(page):
    return page.js("const c = document.querySelector(\"[data-testid='processed-image']\"); return [c.width, c.height]")


def confirm_enabled(page):
    return page.js("return [...document.querySelectorAll(\"[data-testid='image-import'] button\")]"
                   ".find((b) => b.textContent === 'Confirm').disabled === false")


def image_cropped_thresholded_added(page, out_dir):
    page.open_label(60, 30)
    page.js("localStorage.removeItem('imageProcessorSettings'); return null")
    broken = os.path.join(out_dir, "not-a-picture.png")
    with open(broken, "wb") as f:
        f.write(b"this is no picture")
    choose_file(page, broken)
    check(page.error_box() == ("Image Import Failed", NOT_A_PICTURE), "the error box of a file that is no picture")
    check(page.count(IMPORT) == 0, "the import dialog opened for a file that is no picture")

    picture = os.path.join(out_dir, "fixture.png")
    with open(picture, "wb") as f:
        f.write(png_bytes(200, 100, fixture_pixel))
    choose_file(page, picture)
    page.find(IMPORT + "//div[contains(@class, 'ReactCrop__crop-selection')]")
    wait_for(lambda: confirm_enabled(page), 15, "the preview of the picture")
    # The first crop drops the frame: at 75 % the grey band and the square remain (130 x 60 of the picture).
    wait_for(lambda: abs(processed_size(page)[0] / processed_size(page)[1] - 130 / 60) < 0.05, 10,
             f"the cropped result at 75 % (size {processed_size(page)})")
    check(page.js("return document.querySelector(\"[data-testid='threshold-percent']\").textContent") == "75%",
          "the first threshold is not 75 %")
    runs = finished_runs(page)
    for _ in range(2):
        page.click(IMPORT + "//button[@aria-label='Decrease Threshold']")
    check(page.js("return document.querySelector(\"[data-testid='threshold-percent']\").textContent") == "65%",
          "two decreases do not show 65 %")
    # At 165.5 the grey band turns white: the square alone remains, 40 / 160 of the 566 px working width.
    wait_for(lambda: finished_runs(page) > runs and abs(processed_size(page)[0] - processed_size(page)[1]) <= 2,
             15, f"the square alone (size {processed_size(page)})")
    width, height = processed_size(page)
    check(abs(width - 566 * 40 / 160) <= 2, f"the square is {width} px wide")
    page.screenshot(os.path.join(out_dir, "image-import.png"))
    page.click(IMPORT + "//button[text()='Confirm']")
    wait_for(lambda: page.count(IMPORT) == 0, 5, "the dialog to close")

    shapes = state(page)["shapes"]
    check(len(shapes) == 1 and shapes[0]["type"] == "image", f"shapes after Confirm: {[s['type'] for s in shapes]}")
    shape = shapes[0]
    check((shape["width"], shape["height"], shape["fill"]) == (100, 100 * height / width, "transparent"),
          f"the image shape is {shape['width']} x {shape['height']}, fill {shape['fill']}")
    check((shape["originalWidth"], shape["originalHeight"], shape["cropRight"], shape["cropBottom"])
          == (width, height, width, height), "the shape's picture size")
    added = decode_png(base64.b64decode(shape["src"].split(",", 1)[1]))
    check((added.width, added.height) == (width, height), f"the stored picture is {added.width} x {added.height}")
    check(page.js("return JSON.parse(localStorage.getItem('imageProcessorSettings')).threshold") == 165.5,
          "Confirm did not store the threshold")
    page.screenshot(os.path.join(out_dir, "image-added.png"))

    # A file that is no picture after a good one: the good one is not offered again.
    choose_file(page, broken)
    check(page.error_box() == ("Image Import Failed", NOT_A_PICTURE), "the error box of a file that is no picture")
    check(page.count(IMPORT) == 0, "the import dialog opened for a file that is no picture after a picture")


def seed(page, shapes):
    return page.js("""
        const store = window.vorpinEditor.designStore;
        const ids = arguments[0].map(([kind, fields]) => store.getState().addShape(kind, fields));
        store.getState().loadDesign(store.getState().shapes);
        return ids;""", shapes)


def order(page):
    return [s["id"] for s in state(page)["shapes"]]


def row(shape_id):
    return f"//div[@data-testid='layer-row' and @data-shape-id='{shape_id}']"


def drag_row_with_mouse(page, dragged, target):
    """Drags a layer row by its grip onto another row with real X pointer input (the driver's pointer starts no
    native drag and drop). Each move waits for the page to see it: the drag begun, then the target row under it."""
    page.js("""
        window.rowDrag = {started: false, over: null};
        document.addEventListener('dragstart', () => { window.rowDrag.started = true; }, true);
        document.addEventListener('dragover', (event) => {
            const row = event.target.closest("[data-testid='layer-row']");
            window.rowDrag.over = row ? row.dataset.shapeId : null;
        }, true);
        return null;""")
    x0, y0 = position(wait_for(lambda: windows_by_label().get("main"), 10, "the main window"))[:2]

    def grip(shape_id):
        box = page.rect(row(shape_id))
        return round(x0 + box["x"] + 16), round(y0 + box["y"] + box["height"] / 2)

    def seen(what):
        return page.js("return window.rowDrag[arguments[0]]", what)

    (x, y), (_, y1) = grip(dragged), grip(target)
    xdotool("mousemove", x, y)
    xdotool("mousedown", 1)
    # Small steps past the drag threshold, then on the spot: the web view begins its drag on one of these
    # motions, and each motion over the target row is answered with a dragover.
    steps = [0]

    def moved_until(at_y, seen_what, value):
        steps[0] += 1
        xdotool("mousemove", x + steps[0] % 2, at_y(steps[0]))
        return seen(seen_what) == value
    wait_for(lambda: moved_until(lambda n: y + 2 * min(n, 8), "started", True), 10, "the row drag to begin",
             interval=0.05)
    for y_next in range(y + 16, y1, 4 if y1 > y + 16 else -4):
        xdotool("mousemove", x, y_next)
    wait_for(lambda: moved_until(lambda n: y1, "over", target), 10, "the drag over the target row", interval=0.05)
    xdotool("mouseup", 1)


def layer_dragged_reorders(page, out_dir):
    page.open_label(80, 40)
    a, b, c = seed(page, [("rectangle", {"x": 60, "y": 40}), ("rectangle", {"x": 150, "y": 40}),
                          ("rectangle", {"x": 240, "y": 40})])
    page.click(SIDEBAR + "//button[@aria-label='Layers']")
    page.find(row(a))
    rows = page.js("return [...document.querySelectorAll(\"[data-testid='layer-row']\")].map((r) => r.dataset.shapeId)")
    check(rows == [c, b, a], f"rows are not front-most first: {rows}")
    drag_row_with_mouse(page, c, a)
    wait_for(lambda: order(page) == [c, a, b], 10, f"the stacking order C, A, B (now {order(page)})")
    check(state(page)["selected"] == [c], f"the dragged shape alone is selected: {state(page)['selected']}")
    check(state(page)["undoSteps"] == 1, f"the drag made {state(page)['undoSteps']} undo steps")
    page.screenshot(os.path.join(out_dir, "layers-dragged.png"))
    page.click("//*[contains(@class, 'properties-panel-title')]")
    page.keys((CONTROL, "z"))
    wait_for(lambda: order(page) == [a, b, c], 5, "the undone reorder")

    # A typed name keeps its blank while typing; the store holds it trimmed.
    field = row(b) + "//input"
    page.retype(field, "My label ")
    shown = page.js("return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.value", field)
    check(shown == "My label ", f"the field shows {shown!r} while typing")
    check(page.record(b)["name"] == "My label", f"the stored name is {page.record(b)['name']!r}")


def inside(record, label):
    theta = math.radians(record.get("rotation", 0))
    h = record.get("strokeWidth", 1) if record["type"] == "line" else record["height"]
    half_w = (record["width"] * abs(math.cos(theta)) + h * abs(math.sin(theta))) / 2
    half_h = (record["width"] * abs(math.sin(theta)) + h * abs(math.cos(theta))) / 2
    return (record["x"] - half_w >= -1e-9 and record["x"] + half_w <= label["width"] + 1e-9
            and record["y"] - half_h >= -1e-9 and record["y"] + half_h <= label["height"] + 1e-9)


def picker_tiles_add_inside(page, out_dir):
    page.open_label(40, 40)
    label = page.view()["label"]
    tile = PICKER + "//section//button"
    added = []
    for i in range(44):
        page.js("window.vorpinEditor.designStore.getState().loadDesign([]); return null")
        page.click(SIDEBAR + "//button[@aria-label='Add Shape']")
        page.find(PICKER)
        check(page.count(tile) == 44, f"the picker shows {page.count(tile)} tiles")
        if i == 0:
            page.screenshot(os.path.join(out_dir, "shape-picker.png"))
        page.click(f"({tile})[{i + 1}]")
        wait_for(lambda: page.count(PICKER) == 0, 5, "the picker to close")
        shapes = state(page)["shapes"]
        check(len(shapes) == 1, f"tile {i + 1} added {len(shapes)} shapes")
        check(inside(shapes[0], label), f"tile {i + 1} added a {shapes[0]['type']} outside the label: {shapes[0]}")
        added.append(shapes[0])
    kinds = [s["type"] for s in added]
    check(kinds.count("geometry") == 31 and kinds.count("line") == 4, f"kinds added: {kinds}")

    # All 44 as the tiles added them, laid out on one large label for the picture.
    page.open_label(200, 200)
    cell = 200 * PX_PER_MM / 7
    laid = [dict(s, id=f"preset-{i}", x=cell * (i % 7 + 0.5), y=cell * (i // 7 + 0.5)) for i, s in enumerate(added)]
    page.load(laid)
    page.settle()
    page.screenshot(os.path.join(out_dir, "picker-all-44.png"))


def menu_rect(page):
    return page.rect(MENU)


def right_click(page, x, y):
    page.actions([move(x, y), {"type": "pointerDown", "button": 2}, {"type": "pointerUp", "button": 2}])
    page.release()


def menu_entry(page, text):
    page.click(MENU + f"//button[normalize-space()='{text}']")
    wait_for(lambda: page.count(MENU) == 0, 5, f"the menu to close after {text}")


def context_menu_entries(page, out_dir):
    page.open_label(80, 40)
    a, b = seed(page, [("rectangle", {"x": 60, "y": 40, "width": 60, "height": 40}),
                       ("rectangle", {"x": 200, "y": 100, "width": 60, "height": 40})])
    ex, ey = page.screen(150, 30)
    right_click(page, ex, ey)
    box = menu_rect(page)
    check(abs(box["x"] - ex) <= 1 and abs(box["y"] - ey) <= 1, f"the menu is at {box}, the pointer at {ex}, {ey}")
    texts = page.js("return [...document.querySelectorAll(\"[data-testid='context-menu'] button\")].map((b) => b.textContent)")
    check(texts == ["Select All"], f"the background menu offers {texts}")
    check("Background" in page.js("return document.querySelector(\"[data-testid='context-menu']\").textContent"),
          "the background menu has no title")
    menu_entry(page, "Select All")
    check(state(page)["selected"] == [a, b], f"Select All selected {state(page)['selected']}")

    # A press on empty space clears the selection, so that a right press on A selects A alone.
    page.actions([move(ex, ey), {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}])
    page.release()
    wait_for(lambda: state(page)["selected"] == [], 5, "the cleared selection")
    ax, ay = page.screen(60 - 20, 40 - 10)
    steps = [
        ("Duplicate", lambda s: len(s["shapes"]) == 3),
        ("Delete", lambda s: len(s["shapes"]) == 2 and [x["id"] for x in s["shapes"]] == [a, b]),
        ("Lock", lambda s: s["shapes"][0]["locked"] is True),
        ("Unlock", lambda s: s["shapes"][0]["locked"] is False),
        ("Move Forward", lambda s: [x["id"] for x in s["shapes"]] == [b, a]),
        ("Move Backward", lambda s: [x["id"] for x in s["shapes"]] == [a, b]),
        ("Move to Front", lambda s: [x["id"] for x in s["shapes"]] == [b, a]),
        ("Move to Back", lambda s: [x["id"] for x in s["shapes"]] == [a, b]),
    ]
    for text, done in steps:
        right_click(page, ax, ay)
        box = menu_rect(page)
        check(abs(box["x"] - ax) <= 1 and abs(box["y"] - ay) <= 1, f"the menu for {text} is at {box}")
        if text == "Duplicate":
            page.screenshot(os.path.join(out_dir, "context-menu.png"))
        menu_entry(page, text)
        wait_for(lambda: done(state(page)), 5, f"the effect of {text}")

    # The context button beside the selection opens the menu where it was clicked.
    page.actions([move(ax, ay), {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}])
    page.release()
    button = "//button[@aria-label='Context menu']"
    rect = page.rect(button)
    page.screenshot(os.path.join(out_dir, "context-button.png"))
    page.click(button)
    box = menu_rect(page)
    cx, cy = rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2
    check(abs(box["x"] - cx) <= 1.5 and abs(box["y"] - cy) <= 1.5, f"the menu is at {box}, the click at {cx}, {cy}")
    check(page.count(button) == 0, "the context button stays beside the menu")
    check(page.js("return document.querySelector(\"[data-testid='context-menu']\").textContent").startswith("Rectangle"),
          "the menu's title is not the rectangle's kind")
    menu_entry(page, "Move Forward")
    wait_for(lambda: order(page) == [b, a], 5, "the move chosen in the button's menu")


def toolbar_aligns_to_margin(page, out_dir):
    page.open_label(60, 30, margin_mm=2)
    [r] = seed(page, [("rectangle", {"x": 100, "y": 60, "width": 40, "height": 20, "rotation": 90})])
    wait_for(lambda: page.node(r) is not None, 10, "the rectangle's node")
    page.settle()
    x, y = page.screen(100, 60)
    page.actions([move(x, y), {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}])
    page.release()
    page.find("//div[@data-testid='floating-toolbar']")
    page.click("//div[@data-testid='floating-toolbar']//button[@aria-label='Align Left']")
    # Turned by 90 degrees the outline is 20 px wide: its left edge on the 2 mm margin.
    wait_for(lambda: abs(page.record(r)["x"] - (2 * PX_PER_MM + 10)) < 1e-6, 5, f"the aligned x ({page.record(r)['x']})")
    page.click("//div[@data-testid='floating-toolbar']//button[@aria-label='Align Middle']")
    wait_for(lambda: abs(page.record(r)["y"] - 15 * PX_PER_MM) < 1e-6, 5, "the aligned y")
    page.screenshot(os.path.join(out_dir, "toolbar.png"))


def click_on_canvas(page, x, y):
    page.actions([move(*page.screen(x, y)), {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}])
    page.release()


def toolbar_takes_the_workspace(page, out_dir):
    """A barcode's toolbar (chip, colours, value, alignment) is wider than half the workspace: it stays on one
    line, centred over the workspace."""
    page.open_label(60, 30)
    [code] = seed(page, [("barcode", {"x": 100, "y": 60})])
    wait_for(lambda: page.node(code) is not None, 10, "the barcode's node")
    page.settle()
    click_on_canvas(page, 100, 60)
    page.find(TOOLBAR + "//input[@aria-label='Value']")
    bar = page.rect(TOOLBAR)
    area = page.js("const r = document.querySelector('.workspace-area').getBoundingClientRect();"
                   "return {x: r.left, width: r.width}")
    lines = page.js("""
        const boxes = [...document.querySelector("[data-testid='floating-toolbar']").children]
          .map((child) => child.getBoundingClientRect()).sort((a, b) => a.top - b.top);
        let lines = 0, bottom = -Infinity;
        for (const box of boxes) {
          if (box.top >= bottom) lines += 1;
          bottom = Math.max(bottom, box.bottom);
        }
        return lines;""")
    page.screenshot(os.path.join(out_dir, "toolbar-barcode.png"))
    check(lines == 1, f"the barcode's toolbar takes {lines} lines at {bar['width']} px of the {area['width']} px workspace")
    check(bar["width"] > area["width"] / 2, f"the toolbar is {bar['width']} px wide")
    middle = bar["x"] + bar["width"] / 2
    check(abs(middle - (area["x"] + area["width"] / 2)) <= 1, f"the toolbar's middle {middle} is off the workspace's")


def toolbar_font_size_retyped(page, out_dir):
    """On a size of 24: select all, Backspace, type 13 gives 13; the field stays empty in between and the text
    keeps its size until a number is typed."""
    page.open_label(60, 30)
    [text] = seed(page, [("text", {"x": 100, "y": 60, "fontSize": 24, "text": "Size"})])
    wait_for(lambda: page.node(text) is not None, 10, "the text's node")
    page.settle()
    click_on_canvas(page, 100, 60)
    field = TOOLBAR + "//input[@aria-label='Font Size']"

    def shown():
        return page.js("return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.value", field)

    check(shown() == "24", f"the field shows {shown()!r}")
    page.click(field)
    page.keys((CONTROL, "a"), BACKSPACE)
    check(shown() == "" and page.record(text)["fontSize"] == 24,
          f"after Backspace the field shows {shown()!r}, the size is {page.record(text)['fontSize']}")
    for key in "13":
        page.keys(key)
    wait_for(lambda: page.record(text)["fontSize"] == 13, 5, f"the size 13 (field {shown()!r}, size"
                                                                f" {page.record(text)['fontSize']})")
    check(shown() == "13", f"the field shows {shown()!r}")
    # Leaving the field shows the store's size again.
    page.click(TOOLBAR + "//span[contains(@class, 'rounded-full')]")
    check(shown() == "13", f"the field shows {shown()!r} after leaving it")


def main_test(sandbox, binary, out_dir):
    steps = [image_cropped_thresholded_added, layer_dragged_reorders, picker_tiles_add_inside, context_menu_entries,
             toolbar_aligns_to_margin, toolbar_takes_the_workspace, toolbar_font_size_retyped]
    run_steps(sandbox, binary, out_dir, steps)


if __name__ == "__main__":
    main(main_test)
