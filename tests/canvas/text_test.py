#!/usr/bin/env python3
"""Texts, path texts and tables on the real program through WebKit's WebDriver:
typing a second line into a text in place (the box grows at once, one undo
step, Escape keeps the text), a wheel notch that ends an edit and zooms, a
path text's one-line editor, the automatic fits of text boxes, every line
of a text drawn (three lines typed at the default size of a 100 x 150 mm
label, and a table of sizes, line heights and zooms), circle and
wave path text in the light and the dark theme (screenshots kept in the
output folder; the guide never reaches a rendered picture), a table's
cells edited in place and its borders dragged, and a notch of the real X
wheel that ends a cell's edit keeping the typed text.

Usage: text_test.py PATH-TO-vorpin OUTPUT-FOLDER"""

import os

from window.canvas import drag_ticks, move, run_steps, without_folder
from window.checks import check, wait_for
from window.keys import CONTROL, END, ENTER, ESCAPE
from window.pictures import decode_png, near
from window.program import main
from window.x11 import xdotool

MEASURE = """
    // The size Konva lays a one-font text out in, as the canvas measures it.
    const [fields] = arguments;
    const probe = new Konva.Text(Object.assign({fontFamily: 'Arial', fontSize: 12, lineHeight: 1.2}, fields));
    const r = probe.getClientRect({skipTransform: true, skipShadow: true, skipStroke: true});
    probe.destroy();
    return [r.width, r.height];
"""


def text(shape_id, x, y, width, height, **fields):
    return {"id": shape_id, "name": shape_id, "type": "text", "x": x, "y": y, "width": width, "height": height,
            "text": "Hello", **fields}


def close(a, b, tolerance=0.01):
    return abs(a - b) <= tolerance


def box(record):
    return record["x"], record["y"], record["width"], record["height"]


def undo(page):
    page.js("window.vorpinEditor.designStore.getState().history.undo(); return null")


def edit_second_line(page):
    page.open_label(60, 30)
    page.load([text("t", 60, 30, 10, 10)])
    wait_for(lambda: page.record("t")["width"] > 10, 10, "the loaded text's box to grow to its text")
    page.settle()
    before = page.record("t")
    width, height = page.js(MEASURE, {"text": "Hello"})
    check(close(before["width"], width) and close(before["height"], height), f"one line boxed as {box(before)}")
    left, top = before["x"] - before["width"] / 2, before["y"] - before["height"] / 2

    page.double_click(*page.screen(left + 4, top + 4))
    wait_for(page.editor_open, 5, "the text editor")
    check(not page.js("return Konva.stages[0].findOne('#t').visible()"), "the text node shows under the editor")
    check(page.state()["selected"] == ["t"], f"the edited text is not the selection: {page.state()['selected']}")
    page.keys(END + ENTER + "World")
    wait_for(lambda: page.record("t")["text"] == "Hello\nWorld", 5, "the typed line in the store")
    grown = page.record("t")
    two_lines = page.js(MEASURE, {"text": "Hello\nWorld"})
    check(close(grown["height"], two_lines[1]) and close(grown["width"], two_lines[0]),
          f"the box did not grow to two lines: {box(grown)}, text {two_lines}")
    check(close(grown["x"] - grown["width"] / 2, left) and close(grown["y"] - grown["height"] / 2, top),
          "the box's top-left corner moved")
    node_height = page.js("return Konva.stages[0].findOne('#t').height()")
    check(close(node_height, two_lines[1]), f"the node is {node_height} high while typing")
    check(page.state()["undoSteps"] == 0, "typing made undo steps")

    page.keys(ESCAPE)
    wait_for(lambda: not page.editor_open(), 5, "the editor to close")
    after = page.record("t")
    check(after["text"] == "Hello\nWorld", f"Escape lost the text: {after['text']!r}")
    check(page.state()["undoSteps"] == 1, f"the edit made {page.state()['undoSteps']} undo steps")
    check(page.js("return Konva.stages[0].findOne('#t').visible()"), "the text node stayed hidden")

    undo(page)
    page.settle()
    undone = page.record("t")
    check(undone["text"] == "Hello" and all(close(a, b) for a, b in zip(box(undone), box(before))),
          f"undo gave {undone['text']!r} in {box(undone)}, expected the box {box(before)}")

    # Opening and leaving without typing changes nothing and records nothing.
    page.double_click(*page.screen(left + 4, top + 4))
    wait_for(page.editor_open, 5, "the text editor")
    page.keys(ESCAPE)
    wait_for(lambda: not page.editor_open(), 5, "the editor to close")
    check(page.record("t")["text"] == "Hello" and page.state()["undoSteps"] == 0, "an edit without typing left a step")


def wheel_and_path_text_edits(page):
    """A wheel notch while editing ends the edit and zooms; a path text's editor keeps one line."""
    page.open_label(60, 30)
    arc = {"id": "arc", "name": "arc", "type": "path-text", "x": 160, "y": 60, "width": 100, "height": 100,
           "text": "ROUND", "fontSize": 14, "fill": "#cc0000"}
    page.load([text("t", 60, 30, 10, 10), arc])
    page.settle()
    record = page.record("t")
    corner = page.screen(record["x"] - record["width"] / 2 + 4, record["y"] - record["height"] / 2 + 4)
    page.double_click(*corner)
    wait_for(page.editor_open, 5, "the text editor")
    page.keys("Hi")
    zoom = page.view()["scale"]
    # Over the canvas beside the editor.
    wheel_at = page.screen(20, 100)
    page.d.request("POST", "/actions", {"actions": [{"type": "wheel", "id": "wheel", "actions": [
        {"type": "scroll", "x": round(wheel_at[0]), "y": round(wheel_at[1]), "deltaX": 0, "deltaY": -120,
         "origin": "viewport"}]}]})
    wait_for(lambda: not page.editor_open(), 5, "the wheel to end the edit")
    wait_for(lambda: page.view()["scale"] == zoom + 0.25, 5, "the wheel to zoom")
    check(page.record("t")["text"] == "Hi" and page.state()["undoSteps"] == 1, "the wheel lost the edit")
    # Releasing the driver's wheel source may scroll back; the view is read again after it.
    page.release()
    page.settle()

    # The path text's letters stand on the top of its circle (y 17), around (160, 12); the press goes
    # beside the middle, where the first click's selection puts the frame's top handle.
    page.double_click(*page.screen(150, 14))
    wait_for(page.editor_open, 5, "the path text editor")
    check(not page.js("return Konva.stages[0].findOne('#arc').findOne('TextPath').visible()"),
          "the path text shows under the editor")
    check(page.js("return !!Konva.stages[0].findOne('#arc').findOne('.editing-aid').visible()"),
          "the guide of the edited path text is hidden")
    page.keys("AB" + ENTER + "C")
    wait_for(lambda: page.record("arc")["text"] == "ABC", 5, "the typed path text without a line break")
    page.keys(ESCAPE)
    wait_for(lambda: not page.editor_open(), 5, "the path text editor to close")
    check(page.record("arc")["text"] == "ABC" and page.state()["undoSteps"] == 2, "Escape lost the path text")
    check(page.js("return Konva.stages[0].findOne('#arc').findOne('TextPath').visible()"), "the path text stayed hidden")


def auto_fit(page):
    """The automatic fits, each case a text and what its box becomes."""
    page.open_label(100, 50)
    page.js("window.vorpinEditor.markTextForAutoFit('marked'); return null")
    hello = page.js(MEASURE, {"text": "Hello"})
    big = page.js(MEASURE, {"text": "Hello", "fontSize": 24})
    two = page.js(MEASURE, {"text": "Hello there", "width": 40, "wrap": "word"})
    cases = [
        # id, record, a change after loading (or None), the box expected (left, top, width, height)
        ("marked", text("marked", 200, 100, 300, 100), None, (50, 50) + tuple(hello)),
        ("stored", text("stored", 200, 100, 300, 100), None, (50, 50, 300, 100)),
        ("overflow", text("overflow", 40, 40, 10, 4), None, (35, 38) + tuple(hello)),
        ("font-size", text("font-size", 200, 100, 300, 100), {"fontSize": 24}, (50, 50) + tuple(big)),
        ("alignment", text("alignment", 200, 100, 300, 100), {"horizontalAlign": "center"}, (50, 50, 300, 100)),
        ("wrapped", text("wrapped", 100, 20, 200, 20, text="Hello there", wrap="word"), {"width": 40},
         (80, 10, 40, two[1])),
    ]
    for shape_id, record, change, expected in cases:
        page.load([record])
        page.settle()
        if change:
            page.js("window.vorpinEditor.designStore.getState().updateShapes([{id: arguments[0], props: arguments[1]}]);"
                    "return null", shape_id, change)
            page.settle()
        got = page.record(shape_id)
        got_box = (got["x"] - got["width"] / 2, got["y"] - got["height"] / 2, got["width"], got["height"])
        check(all(close(a, b) for a, b in zip(got_box, expected)), f"{shape_id}: box {got_box}, expected {expected}")
    check(page.state()["undoSteps"] <= 1, "a fit made an undo step")

    # A handle drag that makes an unwrapped text's box smaller than its text: the box springs back.
    page.load([text("shrunk", 60, 30, 10, 10)])
    page.settle()
    page.js("window.vorpinEditor.designStore.getState().selectShape('shrunk'); return null")
    wait_for(lambda: page.js("return Konva.stages[0].findOne('Transformer').nodes().length") == 1, 5, "the handles")
    anchor = page.js("""
        const p = Konva.stages[0].findOne('Transformer').findOne('.middle-right').getAbsolutePosition();
        return [p.x, p.y];""")
    v = page.view()
    start = (v["left"] + anchor[0], v["top"] + anchor[1])
    page.actions(drag_ticks(start, (start[0] - 30, start[1]), hold=False))
    page.release()
    page.settle()
    shrunk = page.record("shrunk")
    check(close(shrunk["width"], hello[0]) and close(shrunk["height"], hello[1]),
          f"the shrunk text's box is {box(shrunk)}, its text {hello}")


DRAWN_LINES = "return Konva.stages[0].findOne('#' + arguments[0]).textArr.map((line) => line.text)"


def every_line_drawn(page, out_dir):
    page.open_label(100, 150)
    page.click("//nav[@data-testid='sidebar']//button[@aria-label='Add Text']")
    wait_for(lambda: len(page.state()["shapes"]) == 1, 5, "the added text")
    page.settle()
    added = page.state()["shapes"][0]
    check(added["fontSize"] == 38, f"the text on a 100 x 150 mm label has the size {added['fontSize']}")
    left, top = added["x"] - added["width"] / 2, added["y"] - added["height"] / 2
    page.double_click(*page.screen(left + 10, top + 10))
    wait_for(page.editor_open, 5, "the text editor")
    page.d.request("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": [
        {"type": "keyDown", "value": CONTROL}, {"type": "keyDown", "value": "a"}, {"type": "keyUp", "value": "a"},
        {"type": "keyUp", "value": CONTROL}]}]})
    page.keys("One" + ENTER + "Two" + ENTER + "Three" + ESCAPE)
    wait_for(lambda: not page.editor_open(), 5, "the editor to close")
    page.settle()
    shape = page.record(added["id"])
    check(shape["text"] == "One\nTwo\nThree", f"the typed text is {shape['text']!r}")
    drawn = page.js(DRAWN_LINES, shape["id"])
    check(drawn == ["One", "Two", "Three"], f"the canvas draws {drawn} of three lines in a box {shape['height']} high")
    # The third line's band of the box holds ink on the screen.
    picture = page.screenshot(os.path.join(out_dir, "three-lines.png"))
    ratio = picture.width / page.view()["inner"][0]
    line_px = 38 * 1.2
    (l, t), (r, b) = (page.screen(left, top + 2 * line_px), page.screen(left + shape["width"], top + 3 * line_px))
    ink = count(picture, (0, 0, 0), l * ratio, t * ratio, r * ratio, b * ratio, 80)
    check(ink > 100, f"the third line shows {ink} dark pixels")

    # Sizes, line heights and zooms whose line heights do not add up to the product of size, lines and factor.
    for size, line_height, lines, zoom in [(6, 0.8, 5, 4), (13, 1.15, 7, 2.25), (77, 2.35, 5, 0.5), (200, 3, 2, 1)]:
        text_lines = [f"line {n}" for n in range(1, lines + 1)]
        page.load([text("t", 60, 60, 10, 10, text="\n".join(text_lines), fontSize=size, lineHeight=line_height)])
        page.js("window.vorpinEditor.designStore.getState().setCanvasScale(arguments[0]); return null", zoom)
        page.settle()
        drawn = page.js(DRAWN_LINES, "t")
        check(drawn == text_lines, f"size {size}, line height {line_height}, zoom {zoom}: {len(drawn)} of {lines} lines"
                                   f" drawn in a box {page.record('t')['height']} high")


GUIDE = (0xbb, 0xbb, 0xbb)
INK = (0xcc, 0x00, 0x00)


def count(picture, color, left, top, right, bottom, tolerance=12):
    return sum(1 for y in range(int(top), int(bottom)) for x in range(int(left), int(right))
               if near(picture.pixel(x, y), color, tolerance))


def path_text(page, out_dir):
    circle = {"id": "circle", "name": "circle", "type": "path-text", "x": 60, "y": 56, "width": 100, "height": 100,
              "text": "ALONG A CIRCLE", "fontSize": 14, "fill": "#cc0000", "pathStyle": "circle"}
    wave = {"id": "wave", "name": "wave", "type": "path-text", "x": 190, "y": 56, "width": 150, "height": 50,
            "text": "riding the wave", "fontSize": 12, "fill": "#cc0000", "pathStyle": "wave",
            "pathStyleWaveCycles": 1, "horizontalAlign": "left"}
    for theme in ("light", "dark"):
        page.open_label(70, 30, theme=theme)
        page.load([circle, wave])
        page.js("window.vorpinEditor.designStore.getState().selectShape('circle'); return null")
        wait_for(lambda: page.js("return !!Konva.stages[0].findOne('.editing-aid')"), 5, "the guide of the circle")
        page.settle()
        picture = page.screenshot(os.path.join(out_dir, f"path-text-{theme}.png"))
        ratio = picture.width / page.view()["inner"][0]
        for shape in (circle, wave):
            (l, t), (r, b) = (page.screen(shape["x"] - shape["width"] / 2, shape["y"] - shape["height"] / 2),
                              page.screen(shape["x"] + shape["width"] / 2, shape["y"] + shape["height"] / 2))
            ink = count(picture, INK, l * ratio, t * ratio, r * ratio, b * ratio)
            check(ink > 200, f"{theme}: {shape['id']} shows {ink} pixels of its text")
            guide = count(picture, GUIDE, l * ratio, t * ratio, r * ratio, b * ratio, 6)
            check((guide > 100) == (shape is circle), f"{theme}: {shape['id']} shows {guide} guide pixels")
        # The text of the circle sits at the top: more ink in the upper half of its box than in the lower.
        (l, t), (r, b) = page.screen(10, 6), page.screen(110, 106)
        upper = count(picture, INK, l * ratio, t * ratio, r * ratio, (t + b) / 2 * ratio)
        lower = count(picture, INK, l * ratio, (t + b) / 2 * ratio, r * ratio, b * ratio)
        check(upper > 4 * lower, f"{theme}: the circle's text is not at the top ({upper} above, {lower} below)")
        # A rendered picture of the label has the text but never the guide.
        label = decode_png(page.label_png(2))
        check(count(label, INK, 0, 0, label.width, label.height) > 200, "the rendered label lacks the text")
        check(count(label, GUIDE, 0, 0, label.width, label.height, 6) == 0, "the guide reached the rendered label")
        check(page.js("return Konva.stages[0].findOne('.editing-aid').visible()"), "the guide stayed hidden")


def table(shape_id, x, y, **fields):
    return {"id": shape_id, "name": shape_id, "type": "table", "x": x, "y": y, "width": 180, "height": 60, **fields}


def cell_grid(rows, cols):
    return [[{"text": f"{chr(97 + c)}{r + 1}"} for c in range(cols)] for r in range(rows)]


def cells_of(page, shape_id):
    return [[cell.get("text") for cell in row] for row in page.record(shape_id)["cells"]]


def table_editing(page):
    page.open_label(60, 30)
    page.load([table("tb", 113, 56, cells=cell_grid(3, 3))])
    page.settle()
    # Cell (0, 1) has its centre at (113, 36).
    page.double_click(*page.screen(113, 36))
    wait_for(page.editor_open, 5, "the cell editor")
    check(page.js("return window.vorpinEditor.uiStore.getState().selectedTableCell") ==
          {"tableId": "tb", "row": 0, "col": 1}, "the edited cell is not the selected cell")
    page.keys("XYZ" + ESCAPE)
    wait_for(lambda: not page.editor_open(), 5, "the cell editor to close")
    check(cells_of(page, "tb")[0][1] == "b1", f"Escape kept {cells_of(page, 'tb')[0][1]!r}")
    check(page.state()["undoSteps"] == 0, "a discarded cell edit made an undo step")

    page.double_click(*page.screen(113, 36))
    wait_for(page.editor_open, 5, "the cell editor")
    page.keys("Q" + ENTER)
    wait_for(lambda: cells_of(page, "tb")[0][1] == "Q", 5, "the saved cell")
    check(page.state()["undoSteps"] == 1 and not page.editor_open(), "Enter did not save one undo step")

    # The border between columns 0 and 1 at x 83, dragged 30 screen px to the right.
    scale = page.view()["scale"]
    start = page.screen(83, 56)
    page.actions(drag_ticks(start, (start[0] + 30, start[1]), hold=False))
    page.release()
    wait_for(lambda: page.record("tb")["colWidths"] != [60, 60, 60], 5, "the new column widths")
    page.settle()
    record = page.record("tb")
    moved = 30 / scale
    check(close(record["colWidths"][0], 60 + moved, 0.05) and close(record["colWidths"][1], 60 - moved, 0.05)
          and record["colWidths"][2] == 60, f"column widths {record['colWidths']} after {moved} px")
    check(close(record["width"], 180) and close(record["x"], 113), f"the table changed its box: {record['width']}")
    check(page.state()["undoSteps"] == 2, f"the border drag made {page.state()['undoSteps'] - 1} undo steps")
    undo(page)
    wait_for(lambda: page.record("tb")["colWidths"] == [60, 60, 60], 5, "the undone border drag")

    # An imported table whose grid and lengths are shorter than its rows and columns.
    page.load([table("short", 113, 56, rows=2, cols=2, cells=[[{"text": "p"}]], colWidths=[50], rowHeights=[20],
                     width=50, height=20)])
    page.settle()
    # Cell (1, 1) lies in the padded column of 60 and row of 20: its centre is at (138, 66).
    page.double_click(*page.screen(138, 66))
    wait_for(page.editor_open, 5, "the cell editor of the missing cell")
    page.keys("Z" + ENTER)
    wait_for(lambda: len(page.record("short")["cells"]) == 2, 5, "the padded grid")
    check(cells_of(page, "short") == [["p", ""], ["", "Z"]], f"the grid became {cells_of(page, 'short')}")
    start = page.screen(108, 46)
    # A press on the border released where it started changes nothing and records nothing.
    steps = page.state()["undoSteps"]
    page.actions([move(*start), {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": 50},
                  {"type": "pointerUp", "button": 0}])
    page.release()
    page.settle()
    check(page.record("short")["colWidths"] == [50] and page.state()["undoSteps"] == steps,
          "a press on a border without a move changed the table")
    page.actions(drag_ticks(start, (start[0] + 20, start[1]), hold=False))
    page.release()
    wait_for(lambda: page.record("short")["colWidths"] != [50], 5, "the new column widths")
    widths = page.record("short")["colWidths"]
    check(len(widths) == 2 and all(isinstance(w, (int, float)) for w in widths) and close(sum(widths), 110, 0.05),
          f"the short table's columns became {widths}")


def cell_edit_wheel(page):
    """A notch of the real X wheel over the canvas while a cell is edited ends the edit keeping the typed text,
    and zooms."""
    page.open_label(60, 30)
    page.load([table("tb", 113, 56, cells=cell_grid(3, 3))])
    page.settle()
    page.double_click(*page.screen(113, 36))
    wait_for(page.editor_open, 5, "the cell editor")
    page.keys("Typed")
    zoom = page.view()["scale"]
    page.pointer_to(*page.screen(10, 100))
    # Button 4 is a notch up.
    xdotool("click", 4)
    wait_for(lambda: page.view()["scale"] == zoom + 0.25, 5, "the wheel to zoom")
    wait_for(lambda: not page.editor_open(), 5, f"the wheel to end the cell's edit (zoom {page.view()['scale']})")
    check(page.js("return document.querySelectorAll('textarea').length") == 0, "the cell's text area stayed")
    check(cells_of(page, "tb")[0][1] == "Typed" and page.state()["undoSteps"] == 1,
          f"the wheel lost the typed text: {cells_of(page, 'tb')[0]}, {page.state()['undoSteps']} undo steps")


def test(sandbox, binary, out_dir):
    steps = [edit_second_line, wheel_and_path_text_edits, auto_fit, table_editing, cell_edit_wheel]
    run_steps(sandbox, binary, out_dir, [without_folder(step) for step in steps] + [path_text, every_line_drawn])
    print(f"screenshots in {out_dir}")


if __name__ == "__main__":
    main(test)
