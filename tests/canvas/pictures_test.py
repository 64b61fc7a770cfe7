#!/usr/bin/env python3
"""On designs of 2,000 and 10,000 shapes the canvas draws its shapes from
pictures of slices of them; the screen must show exactly what Konva itself
draws of the same nodes. After each edit, done as a user does it (keys, the
pointer, the wheel), and once the canvas has settled, the layer's canvas is
held against Konva's own drawing of the same layer onto a canvas of its own:
as opened, after a key move of all shapes, a turn of all of them by the
properties panel and its undo, a drag of all of them and its undo, a drag of
one shape, an undo, the
deletion of a shape in the middle, a move forward of another, a pan, a
zoom by the wheel, a paste of all shapes copied and its undo. A few pixels may differ by the rounding of putting
pictures together; no shape may be missing, doubled or misplaced, and a
press must get the shape Konva's own hit graph names. First the nodes are
held against their records, since both drawings are drawn from the nodes.

Usage: pictures_test.py PATH-TO-vorpin"""

import os

from window.canvas import drag_ticks, move, run_steps, shape_grid, without_folder
from window.checks import check, wait_for
from window.keys import CONTROL
from window.program import main

RIGHT = "\ue014"
PANEL = "//aside[@data-testid='properties-panel']"
DELETE = "\ue017"
ESCAPE = "\ue00c"

# The layer's canvas against Konva's own drawing of the layer at the same view: the pixels whose channels
# differ by more than `tolerance`, and the largest difference.
COMPARE = """
    const [tolerance] = arguments;
    const layer = Konva.stages[0].getLayers()[0];
    const screen = layer.getCanvas();
    const own = layer.toCanvas({x: 0, y: 0, width: screen.width / screen.pixelRatio,
                                height: screen.height / screen.pixelRatio, pixelRatio: screen.pixelRatio});
    const a = screen.getContext()._context.getImageData(0, 0, screen.width, screen.height).data;
    const b = own.getContext('2d').getImageData(0, 0, own.width, own.height).data;
    if (a.length !== b.length) return {size: [screen.width, screen.height, own.width, own.height]};
    let off = 0, worst = 0, inked = 0;
    for (let i = 0; i < a.length; i += 4) {
      let d = 0;
      for (let c = 0; c < 4; c++) d = Math.max(d, Math.abs(a[i + c] - b[i + c]));
      if (d > tolerance) off++;
      worst = Math.max(worst, d);
      if (b[i + 3] > 0) inked++;
    }
    return {off, worst, inked, pixels: a.length / 4};
"""

# The layer's hit graph (what a pointer is matched against), brought up to date as a pointer would, against
# Konva's own drawing of it onto a canvas of its own: the pixels where the two name another shape (an
# opaque pixel of a shape's colour key names it; any other pixel, such as a blend on the edge of two
# shapes, names none). Putting the slices' hit graphs together rounds the blends on the shapes' soft edges
# once more, so a pixel there may name a shape on one side and none on the other; where they differ, what a
# press gets counts: the canvas's own look-up of the point must name a shape drawn there (drawn alone, the
# shape's hit covers the point), and one wherever Konva's look-up in its own drawing (the pixel, else the
# points around it) does. A blend that is by chance the colour key of a shape elsewhere makes Konva's
# look-up name that shape, which is not drawn there; such pixels are counted apart.
COMPARE_HIT = """
    const layer = Konva.stages[0].getLayers()[0];
    layer.getIntersection({x: 0, y: 0});
    const live = layer.getHitCanvas();
    const own = new live.constructor({width: live.width / live.pixelRatio, height: live.height / live.pixelRatio,
                                      pixelRatio: live.pixelRatio});
    Konva.Container.prototype.drawHit.call(layer, own);
    const a = live.getContext()._context.getImageData(0, 0, live.width, live.height).data;
    const b = own.getContext()._context.getImageData(0, 0, own.width, own.height).data;
    const named = (d, i) => {
      if (d[i + 3] !== 255) return null;
      const shape = Konva.shapes['#' + ((1 << 24) + (d[i] << 16) + (d[i + 1] << 8) + d[i + 2]).toString(16).slice(1)];
      return shape ? shape._id : null;
    };
    const konvasOwn = {hitCanvas: own, isListening: () => true, isVisible: () => true,
                       _getIntersection: Konva.Layer.prototype._getIntersection};
    let off = 0, hits = 0, chance = 0;
    for (let i = 0; i < a.length; i += 4) {
      const x = named(a, i), y = named(b, i);
      if (y !== null) hits++;
      if (x === y) continue;
      const point = {x: (i / 4) % live.width / live.pixelRatio, y: Math.floor(i / 4 / live.width) / live.pixelRatio};
      const pressed = layer.getIntersection(point);
      const konvas = Konva.Layer.prototype.getIntersection.call(konvasOwn, point);
      if (konvas && !konvas.intersects(point)) chance++;
      else if (pressed ? !pressed.intersects(point) : konvas !== null) off++;
    }
    return {off, hits, chance};
"""

# The shape nodes' ids in the layer's order, against the records'.
ORDER = """
    const ids = window.vorpinEditor.designStore.getState().shapes.filter((s) => s.visible !== false).map((s) => s.id);
    const nodes = Konva.stages[0].getLayers()[0].getChildren().filter((n) => n.hasName('canvas-shape')).map((n) => n.id());
    return ids.length === nodes.length && ids.every((id, i) => nodes[i] === id);
"""

# The shape nodes against their records: the records whose node stands elsewhere, is turned otherwise or
# is missing (the first few, and how many).
AT_RECORDS = """
    const byId = new Map(Konva.stages[0].getLayers()[0].getChildren().filter((n) => n.hasName('canvas-shape'))
                           .map((n) => [n.id(), n]));
    const wrong = [];
    for (const r of window.vorpinEditor.designStore.getState().shapes) {
      if (r.visible === false) continue;
      const node = byId.get(r.id);
      const at = node && [node.x(), node.y(), node.rotation()];
      if (!at || at[0] !== r.x || at[1] !== r.y || at[2] !== (r.rotation ?? 0)) wrong.push([r.id, [r.x, r.y, r.rotation ?? 0], at]);
    }
    return {count: wrong.length, first: wrong.slice(0, 3)};
"""

def state(page):
    return page.js("const st = window.vorpinEditor.designStore.getState();"
                   "return {count: st.shapes.length, selected: st.selectedShapes, undo: st.history.past.length}")


def same_as_konva(page, what):
    page.settle()
    check(page.js(ORDER), f"{what}: the shape nodes are not in the records' order")
    # Both drawings below are drawn from the nodes: the nodes must stand as the records say.
    placed = page.js(AT_RECORDS)
    check(placed["count"] == 0, f"{what}: {placed['count']} shape nodes are not where their records say "
                                f"(id, record's x, y and turn, node's): {placed['first']}")
    got = page.js(COMPARE, 24)
    check("size" not in got, f"{what}: the canvases differ in size: {got}")
    # Putting pictures together rounds each pixel once more: a thousandth of the ink at most, off by a little.
    check(got["off"] <= max(20, got["inked"] // 1000),
          f"{what}: {got['off']} pixels differ from Konva's own drawing (the largest by {got['worst']})")
    hit = page.js(COMPARE_HIT)
    check(hit["off"] == 0,
          f"{what}: a press on {hit['off']} pixels gets a shape not drawn there, or none where Konva's own "
          f"hit graph names one"
          f"({hit['hits']} pixels name a shape)")
    print(f"  {what}: {got['off']} of {got['pixels']} pixels off by more than 24, largest difference {got['worst']}; "
          f"hit graph: a press on {hit['off']} of {hit['hits']} pixels gets a shape not drawn there or none, "
          f"{hit['chance']} name one by chance in Konva's own", flush=True)


def press(page, *chord):
    page.keys(chord if len(chord) > 1 else chord[0])


def click(page, shape):
    at = page.screen(shape["x"] + 1, shape["y"])
    page.actions([move(*at), {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}])
    page.release()
    return at


def wheel_in(page, at):
    page.d.request("POST", "/actions", {"actions": [{"type": "wheel", "id": "wheel", "actions": [
        {"type": "scroll", "x": round(at[0]), "y": round(at[1]), "deltaX": 0, "deltaY": -100, "origin": "viewport"}]}]})
    page.release()


def drag(page, start, by):
    page.actions(drag_ticks(start, (start[0] + by[0], start[1] + by[1]), hold=False))
    page.release()


def edits_of(count, columns):
    def edits(page):
        page.open_label(200, 200)
        shapes = shape_grid(count, columns)
        page.load(shapes)
        wait_for(lambda: page.js("return Konva.stages[0].getLayers()[0].getChildren()"
                                 ".filter((n) => n.hasName('canvas-shape')).length") == count, 300, "the shape nodes")
        same_as_konva(page, f"{count} shapes as opened")
        lead, other = shapes[count // 2], shapes[count // 3]
        held = {}

        def step(what, act, done, compare=True):
            act()
            wait_for(done, 60, what)
            if compare:
                same_as_konva(page, f"{count} shapes, {what}")

        step("all selected", lambda: press(page, CONTROL, "a"), lambda: len(state(page)["selected"]) == count, False)
        step("moved by the Right key", lambda: press(page, RIGHT), lambda: state(page)["undo"] == 1)
        # A change beyond a move: every shape turned by the properties panel's button.
        step("turned", lambda: page.click(PANEL + "//button[@title='Increase Rotation']"),
             lambda: state(page)["undo"] == 2)
        step("turned back", lambda: press(page, CONTROL, "z"), lambda: state(page)["undo"] == 1)
        # A drag of all of them by a rectangle in the middle (the middle row's ends hold the side handles).
        middle = shapes[(count // 2 + columns // 2) // 6 * 6]
        step("all dragged", lambda: drag(page, page.screen(middle["x"], middle["y"]), (40, 25)),
             lambda: state(page)["undo"] == 2)
        step("the drag of all undone", lambda: press(page, CONTROL, "z"), lambda: state(page)["undo"] == 1)
        # A drag of one shape in the middle: with the selection cleared a click selects it alone.
        step("selection cleared", lambda: press(page, ESCAPE), lambda: state(page)["selected"] == [], False)
        step("one selected", lambda: held.update(at=click(page, lead)),
             lambda: state(page)["selected"] == [lead["id"]], False)
        step("one dragged", lambda: drag(page, held["at"], (40, 25)), lambda: state(page)["undo"] == 2)
        step("the drag undone", lambda: press(page, CONTROL, "z"), lambda: state(page)["undo"] == 1)
        step("one deleted", lambda: press(page, DELETE), lambda: state(page)["count"] == count - 1)
        step("another selected", lambda: held.update(at=click(page, other)),
             lambda: state(page)["selected"] == [other["id"]], False)
        step("one moved forward", lambda: press(page, CONTROL, "]"), lambda: state(page)["undo"] == 3)
        # A pan: a drag from the grey space beside the label.
        before = page.view()
        step("panned", lambda: drag(page, page.screen(-20, -20), (30, 20)), lambda: page.view()["x"] != before["x"])
        step("zoomed in", lambda: wheel_in(page, held["at"]), lambda: page.view()["scale"] != before["scale"])
        # Thousands of copies on top, mounted a slice per frame and painted once they are all there.
        step("all copied", lambda: (press(page, CONTROL, "a"), press(page, CONTROL, "c")),
             lambda: len(state(page)["selected"]) == count - 1, False)
        step("all pasted", lambda: press(page, CONTROL, "v"), lambda: state(page)["count"] == 2 * (count - 1))
        step("the paste undone", lambda: press(page, CONTROL, "z"), lambda: state(page)["count"] == count - 1)

    edits.__name__ = f"edits_of_{count}"
    return edits


def test(sandbox, binary):
    run_steps(sandbox, binary, os.path.join(sandbox.root, "out"),
              [without_folder(edits_of(2000, 45)), without_folder(edits_of(10000, 100))])


if __name__ == "__main__":
    main(test)
