#!/usr/bin/env python3
"""What a user does with the canvas, on a design of 5, 2,000 or 10,000 shapes
alike (the count is the test's argument; the large designs are a grid of
shapes in the corners of a 200 x 200 mm label, five shapes that the steps
use in the free cross between them, in the middle of the stacking order).
The design is seeded once; each step leaves it as it found it.

- A click selects a shape, Shift+click adds one, a click on empty space clears.
- The Right key moves the selected shape, a drag of the real X pointer moves
  the selection by the pointer's move, and Ctrl+Z puts each move back: the
  records and the nodes alike, no other shape moving.
- The handles frame the selection after each key move, the drag and the undo.
- A click where a moved shape now stands selects it, one where it stood does not.
- A drag that brings a shape within 3 px of the label's centre line snaps it there.
- The layer's shape nodes are in the records' order after the design is seeded
  and after a move forward and one backward; a click on two overlapping shapes
  selects the top one.
- Once settled, the label on the screen is the label picture drawn at the
  screen's scale (screenshots kept in the output folder).

Usage: design_sizes_test.py PATH-TO-vorpin SHAPES OUTPUT-FOLDER"""

import os
import time

from window.canvas import (PX_PER_MM, count_releases, gesture_commands, release_handled, run_steps, shape_grid,
                           without_folder)
from window.checks import Failure, check, wait_for
from window.keys import ARROW_RIGHT, CONTROL, SHIFT
from window.pictures import decode_png
from window.program import main
from window.x11 import xdotool

LABEL_MM = 200
CENTRE = LABEL_MM / 2 * PX_PER_MM
# Label px from the centre lines within which no grid shape stands: the free cross. The grid keeps a little more
# room, for the texts that grow to their fonts.
FREE = 125
GRID_ROOM = 12
# Label px within which snapping may pull a dragged shape off the pointer's move.
SNAP_DISTANCE = 3
# How long one change may take to reach the records, the nodes or the handles on a loaded machine.
WAIT_S = 120


def rect(shape_id, x, y, fill):
    return {"id": shape_id, "name": shape_id, "type": "rectangle", "x": x, "y": y, "width": 60, "height": 40,
            "fill": fill, "strokeWidth": 1}


# The shapes the steps use, all in the free cross, none within the snap's reach of the lead's edges at the centre
# line. Under and over overlap in the box from (450, 300) to (490, 310); over is above.
ACTORS = [rect("lead", 300, 300, "#ff8800"), rect("second", 300, 430, "#22aa44"), rect("under", 460, 290, "#8844ff"),
          rect("over", 480, 320, "#ff4488"), rect("aside", 600, CENTRE, "#888888")]
LEAD, SECOND = ACTORS[0], ACTORS[1]


def in_corner(shape):
    return all(abs(shape[axis] - CENTRE) >= FREE + GRID_ROOM for axis in ("x", "y"))


def design(count):
    """`count` shapes: the actors in the middle of a grid of shapes of six kinds in the label's corners."""
    grid_count = count - len(ACTORS)
    if grid_count == 0:
        return list(ACTORS)
    # The fewest columns whose corner cells hold the grid.
    columns = 2
    while True:
        step = LABEL_MM * PX_PER_MM / columns
        kept = sum(1 for i in range(columns) if abs(step * (i + 0.5) - CENTRE) >= FREE + GRID_ROOM)
        if kept * kept >= grid_count:
            break
        columns += 1
    grid = [shape for shape in shape_grid(columns * columns, columns, LABEL_MM) if in_corner(shape)][:grid_count]
    half = len(grid) // 2
    return grid[:half] + ACTORS + grid[half:]


# The selection, the undo steps, and where the named shapes' records and nodes stand.
SHAPES_AT = """
    const [ids] = arguments;
    const st = window.vorpinEditor.designStore.getState();
    const layer = Konva.stages[0].getLayers()[0];
    const at = {};
    for (const id of ids) {
      const record = st.shapes.find((s) => s.id === id);
      const node = layer.findOne('#' + id);
      at[id] = {record: record ? [record.x, record.y] : null, node: node ? [node.x(), node.y()] : null};
    }
    return {selected: st.selectedShapes, undoSteps: st.history.past.length, at};
"""

# The whole design against the nodes and against where it stood at the start of the steps (window.__sizesStart):
# the nodes that are not where their records are, whether the shape nodes are in the records' order, the records
# that moved; the lists cut short, with their lengths.
WHOLE = """
    const st = window.vorpinEditor.designStore.getState();
    const nodes = Konva.stages[0].getLayers()[0].getChildren().filter((n) => n.hasName('canvas-shape'));
    const byId = new Map(nodes.map((n) => [n.id(), n]));
    const misplaced = st.shapes
      .filter((s) => { const n = byId.get(s.id); return !n || n.x() !== s.x || n.y() !== s.y; }).map((s) => s.id);
    const inOrder = nodes.length === st.shapes.length && st.shapes.every((s, i) => nodes[i].id() === s.id);
    const start = window.__sizesStart;
    const moved = !start ? [] : st.shapes
      .filter((s) => { const p = start.get(s.id); return !p || p[0] !== s.x || p[1] !== s.y; })
      .map((s) => [s.id, s.x, s.y]);
    return {count: st.shapes.length, nodes: nodes.length, misplaced: misplaced.slice(0, 5),
            misplacedCount: misplaced.length, inOrder, moved: moved.slice(0, 10), movedCount: moved.length,
            undoSteps: st.history.past.length, selected: st.selectedShapes};
"""

KEEP_START = """
    const shapes = window.vorpinEditor.designStore.getState().shapes;
    window.__sizesStart = new Map(shapes.map((s) => [s.id, [s.x, s.y]]));
    return null;
"""

# The handles against the selected nodes, in stage px: the shapes they hold, the frame's corners (its top-left and
# bottom-right handles), the union of the held nodes' boxes, and the handles' own client rect.
FRAME = """
    const tr = Konva.stages[0].findOne('Transformer');
    const nodes = tr.nodes();
    const corner = (name) => { const p = tr.findOne('.' + name).getAbsolutePosition(); return [p.x, p.y]; };
    const boxes = nodes.map((n) => n.getClientRect());
    return {held: nodes.map((n) => n.id()), shown: tr.isVisible(),
            frame: nodes.length ? [...corner('top-left'), ...corner('bottom-right')] : null,
            union: nodes.length ? [Math.min(...boxes.map((b) => b.x)), Math.min(...boxes.map((b) => b.y)),
                                   Math.max(...boxes.map((b) => b.x + b.width)),
                                   Math.max(...boxes.map((b) => b.y + b.height))] : null,
            rect: tr.getClientRect()};
"""


class Sized:
    """The seeded design and the page, with the waits the steps share."""

    def __init__(self, page, count, out_dir):
        self.page, self.count, self.out_dir = page, count, out_dir
        self.releases = 0

    def shapes_at(self, *ids):
        return self.page.js(SHAPES_AT, list(ids))

    def whole(self):
        return self.page.js(WHOLE)

    def selected(self):
        return self.page.js("return window.vorpinEditor.designStore.getState().selectedShapes")

    def pointer_at(self, x, y):
        """Puts the real pointer on a label point; the point on the X screen."""
        return self.page.pointer_to(*self.page.screen(x, y))

    def click(self, x, y, expected, shift=False):
        """A click of the real pointer at a label point, then the selection it must leave."""
        self.pointer_at(x, y)
        xdotool(*(["keydown", "shift", "click", "1", "keyup", "shift"] if shift else ["click", "1"]))
        self.releases += 1
        release_handled(self.page, self.releases, WAIT_S)
        what = f"{self.count} shapes: the selection {expected} after a click at ({x:.1f}, {y:.1f})"
        try:
            wait_for(lambda: self.selected() == expected, WAIT_S, what + (" with Shift" if shift else ""))
        except Failure as failure:
            raise Failure(f"{failure}; it is {self.selected()}") from None

    def drag(self, x, y, delta, moves=20, pause=0.016):
        """A drag of the real pointer from a label point by `delta` screen px, a steady move of a frame a step."""
        start = self.pointer_at(x, y)
        xdotool(*gesture_commands(start, delta, moves, pause))
        self.releases += 1
        release_handled(self.page, self.releases, WAIT_S)

    def key(self, *chord):
        self.page.keys(chord if len(chord) > 1 else chord[0])

    def settled_whole(self, what, moved_ids=(), undo_steps=None):
        """Waits until every node stands where its record is, in the records' order, and only `moved_ids` moved
        from the start (with the undo steps given); returns the last look at the design."""
        def done():
            got = self.whole()
            moved = {shape_id for shape_id, _, _ in got["moved"]}
            return (got["nodes"] == got["count"] == self.count and got["misplacedCount"] == 0 and got["inOrder"]
                    and moved == set(moved_ids) and got["movedCount"] == len(moved)
                    and (undo_steps is None or got["undoSteps"] == undo_steps)) and got
        try:
            return wait_for(done, WAIT_S, what)
        except Failure:
            print(f"{self.count} shapes, {what}: {self.whole()}", flush=True)
            raise

    def frame_on(self, ids, what):
        """Waits until the handles hold the shapes `ids` and their frame stands on those shapes' nodes: its corners
        on the nodes' box, its client rect (the frame with its handles) around that box and centred on it across."""
        def done():
            got = self.page.js(FRAME)
            if sorted(got["held"]) != sorted(ids) or not got["shown"]:
                return False
            (x0, y0, x1, y1), rect = got["union"], got["rect"]
            return (all(abs(a - b) < 0.5 for a, b in zip(got["frame"], got["union"]))
                    and rect["x"] < x0 and rect["y"] < y0 and rect["x"] + rect["width"] > x1
                    and rect["y"] + rect["height"] > y1 and abs(rect["x"] + rect["width"] / 2 - (x0 + x1) / 2) < 0.5
                    and got)
        try:
            return wait_for(done, WAIT_S, f"{self.count} shapes: the handles on {ids} after {what}")
        except Failure:
            print(f"{self.count} shapes, the handles after {what}: {self.page.js(FRAME)}", flush=True)
            raise


def seed(sized):
    page = sized.page
    page.open_label(LABEL_MM, LABEL_MM)
    # The label alone on the screen, as in its picture: no grid lines and no rulers over it.
    page.js("""const ui = window.vorpinEditor.uiStore.getState();
               if (ui.isGridVisible) ui.toggleGrid();
               if (ui.isRulerVisible) ui.toggleRuler();
               return null""")
    shapes = design(sized.count)
    check(len(shapes) == sized.count, f"the design has {len(shapes)} shapes, not {sized.count}")
    page.js("window.vorpinEditor.designStore.getState().loadDesign(arguments[0]); return null", shapes)
    sized.settled_whole("the seeded design drawn, its nodes in the records' order", undo_steps=0)
    # The texts grow to their fonts once those are in; the steps start from the design as it then stands, once
    # it stood still through a settling of the page.
    def still():
        page.js(KEEP_START)
        page.settle()
        return page.js(WHOLE)["movedCount"] == 0
    wait_for(still, WAIT_S, "the texts fitted to their fonts")
    count_releases(page)


# How far a block's mean colour on the screen may be from the picture's, per channel: a shape a pixel apart stays
# below it; one missing or left where it stood does not.
BLOCK_LIMIT = 48


def screen_shows_label(sized, what):
    """The label's region of a screenshot, taken once the canvas has settled, against the label picture drawn at
    the screen's scale, compared in blocks of 4 x 4 px (a shape drawn a pixel apart leaves no block apart). The
    label's edge, where the border is drawn on the screen only, is left out."""
    page = sized.page
    page.settle()
    name = f"sizes-{sized.count}-{what.replace(' ', '-')}"
    picture = page.screenshot(os.path.join(sized.out_dir, name + "-screen.png"))
    v = page.view()
    ratio = picture.width / v["inner"][0]
    data = page.label_png(v["scale"] * ratio)
    label = decode_png(data)
    left, top = round((v["left"] + v["x"]) * ratio), round((v["top"] + v["y"]) * ratio)
    block, edge = 4, 4
    apart = []
    for y in range(edge, label.height - edge - block + 1, block):
        for x in range(edge, label.width - edge - block + 1, block):
            drawn = label.mean((x, y, block, block))
            shown = picture.mean((left + x, top + y, block, block))
            difference = max(abs(a - b) for a, b in zip(drawn, shown))
            if difference > BLOCK_LIMIT:
                apart.append((round(x / v["scale"] / ratio), round(y / v["scale"] / ratio), round(difference)))
    if apart:
        with open(os.path.join(sized.out_dir, name + "-picture.png"), "wb") as out:
            out.write(data)
    apart.sort(key=lambda block_apart: -block_apart[2])
    check(not apart, f"{sized.count} shapes, {what}: {len(apart)} blocks of the screen differ from the label"
                     f" picture, the most at label px (x, y, difference) {apart[:8]}")


def selection(sized):
    """A click selects the lead, Shift+click adds the second, a click on empty space clears."""
    sized.click(LEAD["x"], LEAD["y"], ["lead"])
    sized.click(SECOND["x"], SECOND["y"], ["lead", "second"], shift=True)
    sized.frame_on(["lead", "second"], "Shift+click")
    sized.click(CENTRE, 150, [])
    sized.settled_whole("the clicks", undo_steps=0)


def key_moves(sized):
    """Right moves the lead by 1 px and Shift+Right by 10, the handles with it; a click where it stood selects
    nothing, one where it stands selects it; Ctrl+Z puts the moves back (the moves of a few seconds are one undo
    step)."""
    x, y = LEAD["x"], LEAD["y"]
    sized.click(x, y, ["lead"])
    for keys, dx in [((ARROW_RIGHT,), 1)] + [((SHIFT, ARROW_RIGHT), 1 + 10 * n) for n in range(1, 5)]:
        sized.key(*keys)
        got = sized.settled_whole(f"the lead moved right to {x + dx}", ["lead"])
        check({i: (a, b) for i, a, b in got["moved"]}["lead"] == (x + dx, y), f"the lead moved to {got['moved']}")
        sized.frame_on(["lead"], f"a key move by {dx} px")
    steps = got["undoSteps"]
    check(1 <= steps <= 5, f"five key moves made {steps} undo steps")
    # The lead's box now starts 41 px right of where it did.
    sized.click(x - 20, y, [])
    screen_shows_label(sized, "after key moves")
    sized.click(x + 55, y, ["lead"])
    for left in range(steps - 1, -1, -1):
        sized.key(CONTROL, "z")
        got = sized.settled_whole(f"an undo of the key moves, {left} steps left", ["lead"] if left else [], left)
        if left:
            back = {i: (a, b) for i, a, b in got["moved"]}["lead"]
            check(x < back[0] < x + 41 and back[1] == y, f"an undo of a key move put the lead at {back}")
    sized.frame_on(["lead"], "the undo of the key moves")


def drag_selection(sized):
    """A drag of the lead moves the lead and the second by the pointer's move, the handles with them; a click where
    the lead stood selects nothing, one where it stands selects it; Ctrl+Z puts both back."""
    page = sized.page
    sized.click(LEAD["x"], LEAD["y"], ["lead"])
    sized.click(SECOND["x"], SECOND["y"], ["lead", "second"], shift=True)
    zoom = page.view()["scale"]
    delta = (round(100 * zoom), round(60 * zoom))
    sized.drag(LEAD["x"], LEAD["y"], delta)
    got = sized.settled_whole("the drag dropped", ["lead", "second"], 1)
    moved = {i: (a, b) for i, a, b in got["moved"]}
    offsets = {shape["id"]: (moved[shape["id"]][0] - shape["x"], moved[shape["id"]][1] - shape["y"])
               for shape in (LEAD, SECOND)}
    expected = (delta[0] / zoom, delta[1] / zoom)
    print(f"{sized.count} shapes: the pointer moved ({expected[0]:.2f}, {expected[1]:.2f}) label px, the shapes"
          f" {offsets}", flush=True)
    check(all(abs(a - b) < 1e-9 for a, b in zip(offsets["lead"], offsets["second"])),
          f"the selection moved apart: {offsets}")
    check(all(abs(a - b) <= SNAP_DISTANCE for a, b in zip(offsets["lead"], expected)),
          f"the pointer moved {expected}, the selection {offsets['lead']}")
    sized.frame_on(["lead", "second"], "the drag")
    now = moved["lead"]
    sized.click(LEAD["x"], LEAD["y"], [])
    screen_shows_label(sized, "after a drag")
    sized.click(*now, ["lead"])
    sized.key(CONTROL, "z")
    sized.settled_whole("the undo of the drag", undo_steps=0)
    sized.frame_on(["lead"], "the undo of the drag")


def snapping(sized):
    """A drag of the lead that ends 1 to 2.5 px from the label's centre line puts it on the line."""
    zoom = sized.page.view()["scale"]
    # The pointer moves whole screen px: the first move that ends the lead near the line but not on it.
    dx = next(d for d in range(round((CENTRE - LEAD["x"]) * zoom) - 3, round((CENTRE - LEAD["x"]) * zoom) + 4)
              if 1 <= abs(LEAD["x"] + d / zoom - CENTRE) <= 2.5)
    sized.click(LEAD["x"], LEAD["y"], ["lead"])
    sized.drag(LEAD["x"], LEAD["y"], (dx, 0))
    got = sized.settled_whole("the snapping drag dropped", ["lead"], 1)
    x, y = {i: (a, b) for i, a, b in got["moved"]}["lead"]
    check(abs(x - CENTRE) < 1e-9 and y == LEAD["y"],
          f"{sized.count} shapes: the lead dropped {LEAD['x'] + dx / zoom - CENTRE:.2f} px from the centre line"
          f" {CENTRE} is at ({x}, {y})")
    sized.frame_on(["lead"], "the snapping drag")
    sized.key(CONTROL, "z")
    sized.settled_whole("the undo of the snapping drag", undo_steps=0)


def stacking_order(sized):
    """Over is above under: a click where they overlap selects over. Under moved forward is above: the click selects
    under; moved backward again, over. The nodes follow the records' order each time."""
    order = "return window.vorpinEditor.designStore.getState().shapes.map((s) => s.id)"
    ids = sized.page.js(order)
    under = ids.index("under")
    check(ids[under + 1] == "over", f"over is not right above under: {ids[under - 1:under + 3]}")
    overlap = (470, 305)
    sized.click(*overlap, ["over"])
    sized.click(440, 285, ["under"])
    for chord, pair, steps in [((CONTROL, "]"), ["over", "under"], 1), ((CONTROL, "["), ["under", "over"], 2)]:
        sized.key(*chord)
        wait_for(lambda: sized.page.js(order)[under:under + 2] == pair, WAIT_S, f"the records' order {pair}")
        sized.settled_whole(f"the nodes in the records' order {pair}", undo_steps=steps)
        sized.click(*overlap, [pair[1]])
    sized.click(CENTRE, 150, [])
    screen_shows_label(sized, "after the stacking moves")


STEPS = [selection, key_moves, drag_selection, snapping, stacking_order]


def test(sandbox, binary, count, out_dir):
    count = int(count)
    sized = None

    def seeded(page, _out_dir):
        nonlocal sized
        sized = Sized(page, count, out_dir)
        seed(sized)
        screen_shows_label(sized, "seeded")

    def sized_step(step):
        def run(_page, _out_dir):
            started = time.monotonic()
            step(sized)
            print(f"{count} shapes, {step.__name__}: {time.monotonic() - started:.1f} s", flush=True)
        run.__name__ = step.__name__
        return run

    run_steps(sandbox, binary, out_dir, [seeded] + [sized_step(step) for step in STEPS])
    print(f"screenshots in {out_dir}")


if __name__ == "__main__":
    main(test)
