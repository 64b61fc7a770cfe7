#!/usr/bin/env python3
"""Designs of 2,000 and 10,000 shapes on the real program through WebKit's WebDriver:
Ctrl+A selects them all, the Right key moves every one of them by a pixel,
Ctrl+Z puts them back, and a drag of one of them moves them all by one
offset, their handles with them; a press on another shape where the drop put
it selects that shape, and Ctrl+Z puts them all back. With 2,000 shapes every key press is taken,
and the page answers a script, within a second: the window never stops
answering. The records and the canvas nodes show the moves and the undo.
The Layers panel lists 2,000 shapes, front-most first, without the window
stopping either; scrolled to its end with the wheel, its last row is the
bottom shape, and a click on it selects that shape. All 2,000 copied with Ctrl+C land with Ctrl+V 5 px down and
right of their shapes, above them in the same order, named by kind from 1 up, all selected and framed by the
handles; one Ctrl+Z takes them away. The context menu's "Duplicate" does the same 10 px away.

A click on a shape of a new 10,000-shape design as it starts to be drawn
selects that shape. A design of 10,000 shapes is saved as a new design, opened from the Open
dialog over an empty one (the window answering within the second while its
nodes are mounted, all in stacking order at the end), moved with the Right key and saved again. While
each save runs the page is asked a script again and again, and every answer
comes within the second; the stored row holds the moved design. Opened again
over the same shapes placed elsewhere, every node ends where its stored
record is, in stacking order, the window answering throughout. Dragged away
and opened again with "Don't Save", no node is put back where the drag left it
meanwhile, and a press of the real pointer made as soon as the records are back
drags the shape drawn under it. All 10,000 selected and
resized by the right-middle handle with the real pointer are scaled along x
by one factor, the window drawing frames all along, and Ctrl+Z puts them back.

Usage: large_design_test.py PATH-TO-vorpin"""

import json
import os
import sqlite3

from window.canvas import PX_PER_MM, drag_ticks, gesture_commands, move, run_steps, shape_grid, without_folder
from window.checks import check, wait_for
from window.keys import CONTROL
from window.program import main
from window.x11 import xdotool

COUNT = 2000
RIGHT = "\ue014"
# How long the window may stop answering: generous, for a loaded machine; without it it was many seconds.
ANSWER_S = 1.0


def design(count=COUNT, columns=45):
    """A grid of shapes of six kinds over a 200 x 200 mm label."""
    return shape_grid(count, columns)


# The records' and the nodes' positions, and the selection and history, as one small answer.
POSITIONS = """
    const st = window.vorpinEditor.designStore.getState();
    const nodes = new Map(Konva.stages[0].getLayers()[0].getChildren().map((n) => [n.id(), n]));
    return {records: st.shapes.map((s) => [s.x, s.y]),
            nodes: st.shapes.map((s) => { const n = nodes.get(s.id); return n ? [n.x(), n.y()] : null; }),
            selected: st.selectedShapes.length, undoSteps: st.history.past.length};
"""


def answers(page, bound=ANSWER_S):
    """Asks the page a small script, whose answer must come within the bound."""
    page.d.request("POST", "/execute/sync", {"script": "return 1", "args": []}, timeout=bound)
    return True


def press(page, *chord, bound=ANSWER_S):
    """One key chord, taken within the bound, then a script answered within it."""
    actions = [{"type": "keyDown", "value": k} for k in chord] + [{"type": "keyUp", "value": k} for k in reversed(chord)]
    page.d.request("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]},
                   timeout=bound)
    page.d.request("DELETE", "/actions", timeout=bound)
    answers(page, bound)


def positions_become(page, expected, what, bound=ANSWER_S, timeout=20):
    """Waits, asking the page within the bound each time, until records and nodes are at the expected places."""
    def probe():
        answers(page, bound)
        got = page.js(POSITIONS)
        return got if got["records"] == expected and got["nodes"] == expected else None
    return wait_for(probe, timeout, what)


# (shapes, grid columns, the bound within which the window answers, how long a change may take to show). The
# 10,000 shapes' input takes the driver longer to hand over on a busy machine.
MOVED_DESIGNS = [(COUNT, 45, ANSWER_S, 20), (10000, 100, 2 * ANSWER_S, 60)]


def move_and_undo(page):
    for count, columns, bound, timeout in MOVED_DESIGNS:
        move_and_undo_all(page, count, columns, bound, timeout)
        print(f"{count} shapes moved and put back", flush=True)


def move_and_undo_all(page, count, columns, bound, timeout):
    page.open_label(200, 200)
    shapes = design(count, columns)
    page.load(shapes)

    # Where the shapes stand once the texts have grown to their fonts: the same before and after a settling.
    def standing_still():
        before = page.js(POSITIONS)
        page.settle()
        return before == page.js(POSITIONS) and before
    start = wait_for(standing_still, timeout, "the design standing still")
    check(start["nodes"] == start["records"], "the nodes are not where the records are")

    press(page, CONTROL, "a", bound=bound)
    wait_for(lambda: answers(page, bound) and page.js(POSITIONS)["selected"] == count, timeout,
             "all shapes selected")

    press(page, RIGHT, bound=bound)
    moved = [[x + 1, y] for x, y in start["records"]]
    after = positions_become(page, moved, "every shape moved right by 1 px", bound, timeout)
    check(after["undoSteps"] == 1, f"the move is {after['undoSteps']} undo steps")

    press(page, CONTROL, "z", bound=bound)
    back = positions_become(page, start["records"], "every shape back in place", bound, timeout)
    check(back["undoSteps"] == 0 and back["selected"] == count, f"after the undo: {back['undoSteps']} steps, "
                                                                 f"{back['selected']} selected")

    # A drag of the selection by one of its shapes moves all of them by one offset, the handles with them.
    frame = "return Konva.stages[0].getLayers()[0].findOne('Transformer').getClientRect()"
    before = page.js(frame)
    lead = count // 2 // 6 * 6  # a rectangle in the middle
    start_xy = page.screen(*start["records"][lead])
    page.actions(drag_ticks(start_xy, (start_xy[0] + 60, start_xy[1] + 30), hold=False))
    page.release()
    dx = dy = None

    def dropped():
        nonlocal dx, dy
        answers(page, bound)
        got = page.js(POSITIONS)
        (x0, y0), (x1, y1) = start["records"][lead], got["records"][lead]
        dx, dy = x1 - x0, y1 - y0
        return got["undoSteps"] == 1 and got["nodes"] == got["records"] and (dx, dy) != (0, 0) and got
    dragged = wait_for(dropped, timeout, "the drag dropped")
    off = [(i, a - x, b - y) for i, ((a, b), (x, y)) in enumerate(zip(dragged["records"], start["records"]))
           if abs(a - x - dx) > 1e-9 or abs(b - y - dy) > 1e-9]
    check(not off, f"{len(off)} shapes did not move with the lead by ({dx}, {dy}): {off[:3]}")
    after, zoom = page.js(frame), page.view()["scale"]
    moved = (after["x"] - before["x"], after["y"] - before["y"], after["width"] - before["width"])
    check(all(abs(a - b) < 0.01 for a, b in zip(moved, (dx * zoom, dy * zoom, 0))),
          f"the handles moved by {moved}, the shapes by ({dx * zoom}, {dy * zoom})")

    # A press on another shape where the drag put it selects that shape: the hit graph holds the dropped nodes.
    other = lead + 6  # the next rectangle
    page.js("window.vorpinEditor.designStore.getState().clearSelection(); return null")
    page.actions([move(*page.screen(*dragged["records"][other])), {"type": "pointerDown", "button": 0},
                  {"type": "pointerUp", "button": 0}])
    page.release()
    wait_for(lambda: answers(page, bound) and page.js(
        "return window.vorpinEditor.designStore.getState().selectedShapes") == [f"s{other}"], timeout,
        "the dropped shape under the press selected")
    check(page.js(POSITIONS)["undoSteps"] == 1, "the press after the drop added an undo step")

    # Its undo puts every shape back.
    press(page, CONTROL, "z", bound=bound)
    positions_become(page, start["records"], "every shape back in place after the drag's undo", bound, timeout)


LAYER_ROW = "//div[@data-testid='layer-row']"


# The copies' records beyond the first `count` shapes, and how many of them the handles frame, as one small answer.
COPIES = """
    const [count] = arguments;
    const st = window.vorpinEditor.designStore.getState();
    const copies = st.shapes.slice(count);
    const handles = Konva.stages[0].getLayers()[0].findOne('Transformer');
    return {copies: copies.map((s) => [s.name, s.x, s.y]), selectedCopies: st.selectedShapes.length === copies.length
            && st.selectedShapes.every((id, i) => id === copies[i].id), framed: handles.nodes().length,
            undoSteps: st.history.past.length};
"""


def copy_names(shapes):
    """The names the copies of `shapes` get when no shape holds an automatic name: the kind's key and 1, 2, ..."""
    counts = {}
    names = []
    for shape in shapes:
        counts[shape["type"]] = counts.get(shape["type"], 0) + 1
        names.append(f"type.{shape['type']} {counts[shape['type']]}")
    return names


def paste_and_duplicate_all(page):
    """Ctrl+V of all 2,000 shapes copied, then the context menu's Duplicate of all of them: every copy lands
    at its offset, above the shapes in their order, named from 1 up, selected and framed; Ctrl+Z removes it."""
    page.open_label(200, 200)
    shapes = design(COUNT, 45)
    page.load(shapes)
    page.settle()
    start = page.js(POSITIONS)["records"]
    names = copy_names(shapes)
    press(page, CONTROL, "a")
    press(page, CONTROL, "c")

    def lands(add, offset, what):
        add()
        wait_for(lambda: answers(page) and page.js(NODES_AT_RECORDS, 2 * COUNT), 60, f"the copies of {what}")
        page.settle()
        check(page.js(OUT_OF_ORDER) == 0, f"the nodes after {what} are not in stacking order")
        got = page.js(COPIES, COUNT)
        expected = [[name, x + offset, y + offset] for name, (x, y) in zip(names, start)]
        wrong = [(i, a, b) for i, (a, b) in enumerate(zip(got["copies"], expected)) if a != b]
        check(len(got["copies"]) == COUNT and not wrong, f"{len(wrong)} copies of {what} wrong: {wrong[:3]}")
        check(got["selectedCopies"] and got["framed"] == COUNT and got["undoSteps"] == 1,
              f"after {what}: copies selected {got['selectedCopies']}, {got['framed']} framed, "
              f"{got['undoSteps']} undo steps")
        press(page, CONTROL, "z")
        positions_become(page, start, f"{what} undone", timeout=60)

    lands(lambda: press(page, CONTROL, "v"), 5, "the paste")

    def duplicate():
        press(page, CONTROL, "a")
        page.pointer_to(*page.screen(*start[COUNT // 2]))
        xdotool("click", "3")
        page.click_text("//*[@data-testid='context-menu']//button[normalize-space()='Duplicate']", "the menu's Duplicate")
    lands(duplicate, 10, "the duplicate")
    print(f"{COUNT} shapes pasted and duplicated, and undone", flush=True)


def layers_list(page):
    page.open_label(200, 200)
    page.load(design())
    page.settle()
    page.click("//nav[@data-testid='sidebar']//button[@aria-label='Layers']")
    answering_until(page, lambda: page.js("return document.querySelector(arguments[0])?.dataset.shapeId ?? null",
                                          "[data-testid='layer-row']") == f"s{COUNT - 1}", "the front-most row")
    panel = page.rect("//aside[@data-testid='properties-panel']")
    x, y = round(panel["x"] + panel["width"] / 2), round(panel["y"] + panel["height"] / 2)
    last = f"{LAYER_ROW}[@data-shape-id='s0']"
    # Notches of the wheel over the list until its last row is in view.
    def scrolled_to_end():
        page.d.request("POST", "/actions", {"actions": [{"type": "wheel", "id": "wheel", "actions": [
            {"type": "scroll", "x": x, "y": y, "deltaX": 0, "deltaY": 10000, "origin": "viewport"}]}]},
            timeout=ANSWER_S)
        page.d.request("DELETE", "/actions", timeout=ANSWER_S)
        answers(page)
        return page.shown(last)
    row = wait_for(scrolled_to_end, 60, "the last layer row in view")
    page.click(row)
    answering_until(page, lambda: page.js("return window.vorpinEditor.designStore.getState().selectedShapes")
                    == ["s0"], "the bottom shape selected from its row")
    drawn = page.count(LAYER_ROW)
    check(drawn < 200, f"the list draws {drawn} rows of {COUNT}")


def press_while_mounting(page):
    """A click on a shape of a large new design, sent as it starts to be drawn, selects that shape."""
    page.open_label(200, 200)
    page.settle()
    shapes = design(LARGE, 100)
    target = shapes[LARGE - 10]
    at = page.screen(target["x"], target["y"])
    page.js("window.vorpinEditor.designStore.getState().loadDesign(arguments[0]); return null", shapes)
    page.actions([move(*at), {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}])
    page.release()
    answering_until(page, lambda: page.js("return window.vorpinEditor.designStore.getState().selectedShapes")
                    == [target["id"]], "the shape under the click selected")


LARGE = 10000
LARGE_NAME = "Ten thousand"


def answering_until(page, done, what, timeout=120):
    """Asks the page a script, each answer within the bound, until `done()` holds (itself a small script)."""
    return wait_for(lambda: answers(page) and done(), timeout, what)


def dialog(title):
    return f"//div[@role='dialog'][.//h3[normalize-space()='{title}']]"


# Whether every node stands where its record is, and the records at x + dx, as one small answer.
ALL_MOVED = """
    const [dx, count] = arguments;
    const st = window.vorpinEditor.designStore.getState();
    if (st.shapes.length !== count) return false;
    const nodes = new Map(Konva.stages[0].getLayers()[0].getChildren().map((n) => [n.id(), n]));
    return st.shapes.every((s) => { const n = nodes.get(s.id); return n && n.x() === s.x && n.y() === s.y; })
      && st.shapes.every((s) => s.x === window.__largeStart.get(s.id) + dx);
"""


# Whether the document holds `count` shapes and every node stands where its record is.
NODES_AT_RECORDS = """
    const [count] = arguments;
    const st = window.vorpinEditor.designStore.getState();
    if (st.shapes.length !== count) return false;
    const nodes = new Map(Konva.stages[0].getLayers()[0].getChildren().map((n) => [n.id(), n]));
    return st.shapes.every((s) => { const n = nodes.get(s.id); return n && n.x() === s.x && n.y() === s.y; });
"""

# The fill of a shape's node.
FILL_OF = """
    return Konva.stages[0].getLayers()[0].getChildren().find((n) => n.id() === arguments[0]).fill();
"""

# How many of the shape nodes are not in the document's stacking order.
OUT_OF_ORDER = """
    const ids = window.vorpinEditor.designStore.getState().shapes.map((s) => s.id);
    const nodes = Konva.stages[0].getLayers()[0].getChildren().filter((n) => n.hasName('canvas-shape'));
    return nodes.length === ids.length ? ids.filter((id, i) => nodes[i].id() !== id).length : ids.length;
"""


def stored_xs(db):
    """The x of every shape in the stored row of the large design, by id."""
    with sqlite3.connect(db) as connection:
        (content,) = connection.execute("SELECT content FROM labels WHERE name = ?", (LARGE_NAME,)).fetchone()
    return {node["attrs"]["id"]: node["attrs"]["x"] for node in json.loads(content)["children"][0]["children"]}


def open_move_save_large(page, db):
    page.open_label(200, 200)
    page.js("window.vorpinEditor.designStore.getState().loadDesign(arguments[0]); return null", design(LARGE, 100))
    wait_for(lambda: page.js("return Konva.stages[0].getLayers()[0].getChildren()"
                             ".filter((n) => n.hasName('canvas-shape')).length") == LARGE, 300, "the 10,000 nodes")
    page.settle()
    saved = "return !window.vorpinEditor.designStore.getState().hasUnsavedChanges && !!window.designId"
    page.js("window.vorpinEditor.designStore.getState().markDesignAsChanged(); return null")

    page.click("//header//button[@aria-label='Save']")
    page.retype(f"{dialog('Save New Design')}//input[@type='text']", LARGE_NAME)
    page.click(f"{dialog('Save New Design')}//button[normalize-space()='Save']")
    answering_until(page, lambda: page.js(saved), "the first save of 10,000 shapes")

    page.js("window.vorpinEditor.designStore.getState().loadDesign([]); return null")
    page.click("//button[@aria-label='Open']")
    page.click(f"//div[@role='dialog']//div[@role='button'][.//div[@title='{LARGE_NAME}']]")
    # The shapes are mounted a slice per frame: the window answers all along, and ends with every node in order.
    answering_until(page, lambda: page.js("""
        const st = window.vorpinEditor.designStore.getState();
        return st.shapes.length === arguments[0] && Konva.stages[0].getLayers()[0].getChildren()
            .filter((n) => n.hasName('canvas-shape')).length === arguments[0]""", LARGE), "the design opened")
    page.settle()
    out_of_order = page.js("""
        const ids = window.vorpinEditor.designStore.getState().shapes.map((s) => s.id);
        const nodes = Konva.stages[0].getLayers()[0].getChildren().filter((n) => n.hasName('canvas-shape'));
        return ids.filter((id, i) => nodes[i].id() !== id).length""")
    check(out_of_order == 0, f"{out_of_order} of the opened shapes' nodes are not in stacking order")
    # Where the opened shapes stand (the texts fitted to their fonts), before the move.
    start = dict(page.js("""const shapes = window.vorpinEditor.designStore.getState().shapes;
                            window.__largeStart = new Map(shapes.map((s) => [s.id, s.x]));
                            return shapes.map((s) => [s.id, s.x])"""))

    # Drawing 10,000 shapes in one frame of the layer can take longer than the bound on a busy machine.
    page.d.request("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": [
        {"type": "keyDown", "value": CONTROL}, {"type": "keyDown", "value": "a"}, {"type": "keyUp", "value": "a"},
        {"type": "keyUp", "value": CONTROL}, {"type": "keyDown", "value": RIGHT}, {"type": "keyUp", "value": RIGHT}]}]},
        timeout=120)
    page.release()
    wait_for(lambda: page.js(ALL_MOVED, 1, LARGE), 120, "every shape moved right by 1 px")
    # The move's drawing is over before the save starts.
    page.settle()

    page.click("//header//button[@aria-label='Save']")
    answering_until(page, lambda: page.js(saved), "the save of the moved design")
    check(page.js("return window.vorpinEditor.designStore.getState().history.past.length") == 1,
          "the move is not one undo step")
    stored = stored_xs(db)
    wrong = [(i, stored.get(i), x + 1) for i, x in start.items() if stored.get(i) != x + 1]
    check(not wrong, f"the stored row does not hold the moved design: {len(wrong)} shapes, as {wrong[:3]}")

    # A design of the same shapes elsewhere, one of them recoloured: the moved nodes come to stand where their
    # records are, and the recoloured one is drawn so.
    other = design(LARGE, 100)
    other[0]["fill"] = "#ff0000"
    page.js("window.vorpinEditor.designStore.getState().loadDesign(arguments[0]); return null", other)
    answering_until(page, lambda: page.js(NODES_AT_RECORDS, LARGE) and page.js(FILL_OF, other[0]["id"]) == "#ff0000",
                    "the other design drawn")
    page.settle()
    page.click("//button[@aria-label='Open']")
    page.click(f"//div[@role='dialog']//div[@role='button'][.//div[@title='{LARGE_NAME}']]")
    answering_until(page, lambda: page.js(NODES_AT_RECORDS, LARGE) and page.js(ALL_MOVED, 1, LARGE)
                    and page.js(FILL_OF, other[0]["id"]) == shape_grid(1, 1)[0]["fill"],
                    "the stored design drawn over the other one")
    out_of_order = page.js(OUT_OF_ORDER)
    check(out_of_order == 0, f"{out_of_order} of the reopened shapes' nodes are not in stacking order")
    reopen_and_press(page)


# Notes every place a shape's node is given from now on, in window.__placesOf.
PLACES_OF = """
    const node = Konva.stages[0].getLayers()[0].getChildren().find((n) => n.id() === arguments[0]);
    const places = window.__placesOf = [];
    node.on('xChange.placesOf yChange.placesOf', () => places.push([node.x(), node.y()]));
    return null;
"""

# The records' centres by id.
CENTRES = "return window.vorpinEditor.designStore.getState().shapes.map((s) => [s.id, s.x, s.y])"


def reopen_and_press(page):
    """Every shape dragged away, the stored design opened over them with "Don't Save", and a press of the real
    pointer made as soon as the records are back: the press drags the shape drawn under it, which stands where
    its record says, and no other."""
    page.settle()
    stored = {i: (x, y) for i, x, y in page.js(CENTRES)}
    press(page, CONTROL, "a", bound=2 * ANSWER_S)
    wait_for(lambda: page.js("return window.vorpinEditor.designStore.getState().selectedShapes.length") == LARGE,
             60, "all shapes selected")
    lead = f"s{LARGE // 2 // 6 * 6}"
    start = page.screen(*stored[lead])
    page.actions(drag_ticks(start, (start[0] + 30, start[1] + 20), hold=False))
    page.release()
    answering_until(page, lambda: page.js("return window.vorpinEditor.designStore.getState().history.past.length")
                    == 1 and page.js(NODES_AT_RECORDS, LARGE), "the drag of every shape dropped")
    moved = {i: (x, y) for i, x, y in page.js(CENTRES)}
    dx, dy = moved[lead][0] - stored[lead][0], moved[lead][1] - stored[lead][1]
    check(abs(dx) > 10 and abs(dy) > 5, f"the drag moved the shapes by ({dx}, {dy})")
    page.settle()

    target = "s7050"  # a rectangle; another shape is drawn where it stands while the design still shows the drag
    x, y = page.pointer_to(*page.screen(*stored[target]))
    loads = page.js("return window.vorpinEditor.designStore.getState().loadCount")
    # Every place the lead's node is given from here on: the open puts it back where it was stored, once.
    page.js(PLACES_OF, lead)
    page.click("//button[@aria-label='Open']")
    page.click(f"//div[@role='dialog']//div[@role='button'][.//div[@title='{LARGE_NAME}']]")
    page.click_text("//div[@role='dialog']//button[normalize-space()=\"Don't Save\"]", "the prompt's Don't Save")
    wait_for(lambda: page.js("return window.vorpinEditor.designStore.getState().loadCount") != loads, 60,
             "the stored design's records", interval=0.005)
    xdotool(*gesture_commands((x, y), (20, 15), 10, 0.016))
    zoom = page.view()["scale"]
    answering_until(page, lambda: page.js("return window.vorpinEditor.designStore.getState().history.past.length")
                    == 1, "the drag of the pressed shape dropped")
    places = page.js("return window.__placesOf")
    check(moved[lead] not in [tuple(p) for p in places],
          f"the open put {lead} back where the drag had left it: {places[:6]}")
    after = {i: (x, y) for i, x, y in page.js(CENTRES)}
    changed = sorted(i for i in after if after[i] != stored[i])
    check(changed == [target], f"the press moved {changed[:5]} ({len(changed)} shapes), not {target}")
    got = (after[target][0] - stored[target][0], after[target][1] - stored[target][1])
    # Snapping may pull it up to 3 px off the pointer.
    check(abs(got[0] - 20 / zoom) < 4 and abs(got[1] - 15 / zoom) < 4,
          f"{target} moved by {got}, the pointer by {(20 / zoom, 15 / zoom)}")


# The records' boxes by id.
BOXES = "return window.vorpinEditor.designStore.getState().shapes.map((s) => [s.id, s.x, s.y, s.width, s.height])"

# The viewport point of a handle of the selection frame, and the frame's width in screen px.
HANDLE_AT = """
    const stage = Konva.stages[0], layer = stage.getLayers()[0], tr = layer.findOne('Transformer');
    const at = tr.findOne('.' + arguments[0]).getAbsolutePosition(), r = stage.container().getBoundingClientRect();
    return {x: r.left + at.x, y: r.top + at.y, width: tr.width()};
"""

# Notes the longest gap between the page's frames from now on.
WATCH_FRAMES = """
    const gaps = window.__frameGaps = {last: performance.now(), longest: 0, on: true};
    const tick = (now) => { gaps.longest = Math.max(gaps.longest, now - gaps.last); gaps.last = now;
                            if (gaps.on) requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
    return null;
"""


def resize_all(page):
    """All 10,000 shapes selected and the right-middle handle dragged 30 px with the real pointer: every record is
    scaled along x by one factor, the frame with them, the window drawing frames all along, and one
    Ctrl+Z puts every record back."""
    page.open_label(200, 200)
    page.js("window.vorpinEditor.designStore.getState().loadDesign(arguments[0]); return null", design(LARGE, 100))
    wait_for(lambda: page.js(NODES_AT_RECORDS, LARGE), 300, "the 10,000 nodes")
    page.settle()
    press(page, CONTROL, "a", bound=2 * ANSWER_S)
    wait_for(lambda: page.js("return window.vorpinEditor.designStore.getState().selectedShapes.length") == LARGE,
             60, "all shapes selected")
    page.settle()
    start = {i: box for i, *box in page.js(BOXES)}
    handle = page.js(HANDLE_AT, "middle-right")
    x, y = page.pointer_to(handle["x"], handle["y"])
    page.js(WATCH_FRAMES)
    xdotool(*gesture_commands((x, y), (30, 0), 10, 0.016))
    answering_until(page, lambda: page.js("return window.vorpinEditor.designStore.getState().history.past.length")
                    == 1 and page.js(NODES_AT_RECORDS, LARGE), "the resize of every shape written")
    page.settle()
    longest = page.js("window.__frameGaps.on = false; return window.__frameGaps.longest")
    print(f"resize of {LARGE} shapes: the longest gap between frames {longest:.0f} ms", flush=True)
    check(longest < 2000 * ANSWER_S, f"the window drew no frame for {longest:.0f} ms during the resize")

    # One scaling along x for every shape: widths by one factor, centres by one map x -> shift + factor * x.
    after = {i: box for i, *box in page.js(BOXES)}
    scale = after["s0"][2] / start["s0"][2]
    shift = after["s0"][0] - scale * start["s0"][0]
    grown = page.js(HANDLE_AT, "middle-right")["width"] - handle["width"]
    check(abs(grown - 30) < 3, f"the frame grew by {grown} px, the pointer moved 30")
    wrong = [(i, start[i], after[i]) for i in start if any(abs(a - b) > 1e-6 for a, b in zip(after[i], (
        shift + scale * start[i][0], start[i][1], start[i][2] * scale, start[i][3])))]
    check(not wrong, f"{len(wrong)} shapes not scaled by {scale} along x: {wrong[:3]}")

    press(page, CONTROL, "z", bound=2 * ANSWER_S)
    answering_until(page, lambda: page.js("return window.vorpinEditor.designStore.getState().history.past.length")
                    == 0 and page.js(NODES_AT_RECORDS, LARGE), "the resize undone")
    back = {i: box for i, *box in page.js(BOXES)}
    wrong = [(i, start[i], back[i]) for i in start if back[i] != start[i]]
    check(not wrong, f"{len(wrong)} shapes not put back by the undo: {wrong[:3]}")


def test(sandbox, binary):
    db = os.path.join(sandbox.dirs["data"], "Vorpin", "data.db")
    large = without_folder(lambda page: open_move_save_large(page, db))
    large.__name__ = open_move_save_large.__name__
    run_steps(sandbox, binary, os.path.join(sandbox.root, "out"),
              [without_folder(move_and_undo), without_folder(paste_and_duplicate_all), without_folder(layers_list), without_folder(press_while_mounting), large,
               without_folder(resize_all)])


if __name__ == "__main__":
    main(test)
