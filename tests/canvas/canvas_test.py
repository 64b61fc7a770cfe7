#!/usr/bin/env python3
"""The canvas on the real program through WebKit's WebDriver: the fitted zoom
of small and large labels, wheel zoom about the pointer, a drag that snaps to the label's centre line and
is one undo step, a Shift-press and drag on a selected shape that leaves the
shape and its record in place, a resize through a handle, handles dragged
past the opposite side that stop at the smallest box without flipping it,
handles that stay on a selected shape through every way it changes (a key
move, a typed width, the rotation's button, an undo, a wheel zoom, a drag)
and a click where the drag left it that selects it,
a grid that stays on the label in the dark theme, every kind drawn
in the light and the dark theme (screenshots kept in the output folder), and
a region of the label rendered at 203 dots per inch.

Usage: canvas_test.py PATH-TO-vorpin OUTPUT-FOLDER"""

import math
import os

from window.canvas import PX_PER_MM, drag_ticks, move, run_steps, without_folder
from window.checks import check, wait_for
from window.keys import CONTROL, SHIFT
from window.pictures import near
from window.program import main


def rect(shape_id, x, y, width, height, **fields):
    return {"id": shape_id, "name": shape_id, "type": "rectangle", "x": x, "y": y, "width": width, "height": height,
            "strokeWidth": 1, **fields}


def fit_zoom(page):
    """The canvas area (856 x 744) is the main window's 1200 x 800 less sidebar, panel, header and bar."""
    for width_mm, height_mm, zoom in [(60, 30, 2.25), (200, 200, 0.5)]:
        page.open_label(width_mm, height_mm)
        v = page.view()
        area = (v["inner"][0] - 344, v["inner"][1] - 56)
        check((v["width"], v["height"]) == area, f"stage size {v['width']}x{v['height']}, area {area}")
        lw, lh = width_mm * PX_PER_MM, height_mm * PX_PER_MM
        if tuple(v["inner"]) == (1200, 800):
            check(v["scale"] == zoom, f"{width_mm}x{height_mm} mm fits at {v['scale']}, expected {zoom}")
        check(v["canvasScale"] == v["scale"], "the store's zoom is not the stage's")
        check(abs(v["label"]["width"] - lw) < 1e-6 and abs(v["label"]["height"] - lh) < 1e-6, f"label {v['label']}")
        expected = ((area[0] - lw * v["scale"]) / 2, (area[1] - lh * v["scale"]) / 2)
        check(abs(v["x"] - expected[0]) < 1e-6 and abs(v["y"] - expected[1]) < 1e-6,
              f"{width_mm}x{height_mm} mm at ({v['x']}, {v['y']}), expected {expected}")
    # The worked figures for a 60 x 30 mm label.
    page.open_label(60, 30)
    v = page.view()
    if tuple(v["inner"]) == (1200, 800):
        check(abs(v["x"] - 172.88) < 0.01 and abs(v["y"] - 244.44) < 0.01, f"60x30 mm centred at {v['x']}, {v['y']}")


def wheel_notch(page, pointer, delta_y):
    """One turn of the wheel at a viewport point."""
    page.d.request("POST", "/actions", {"actions": [{"type": "wheel", "id": "wheel", "actions": [
        {"type": "scroll", "x": round(pointer[0]), "y": round(pointer[1]), "deltaX": 0, "deltaY": delta_y,
         "origin": "viewport"}]}]})


def click_at(page, x, y):
    """A press and release at a label point."""
    sx, sy = page.screen(x, y)
    page.actions([move(sx, sy), {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}])
    page.release()


def wheel_zoom(page):
    """A notch up zooms in by 0.25 about the pointer, a notch down zooms out; the limits hold."""
    page.open_label(60, 30)
    pointer = tuple(round(c) for c in page.screen(50, 20))

    def label_point_under_pointer():
        v = page.view()
        return ((pointer[0] - v["left"] - v["x"]) / v["scale"], (pointer[1] - v["top"] - v["y"]) / v["scale"])

    for delta_y, before, after in [(-120, 2.25, 2.5), (120, 2.5, 2.25), (-120, 20, 20), (120, 0.5, 0.5)]:
        page.js("window.vorpinEditor.designStore.getState().setCanvasScale(arguments[0]); return null", before)
        wait_for(lambda: page.view()["scale"] == before, 5, f"zoom {before}")
        point = label_point_under_pointer()
        wheel_notch(page, pointer, delta_y)
        wait_for(lambda: page.view()["scale"] == after, 5, f"zoom {after} after a notch from {before}")
        moved = label_point_under_pointer()
        check(abs(moved[0] - point[0]) < 1e-6 and abs(moved[1] - point[1]) < 1e-6,
              f"the point under the pointer moved from {point} to {moved}")
        check(page.view()["canvasScale"] == after, "the store's zoom is not the stage's")


def snapping_drag(page):
    page.open_label(60, 30)
    centre = 30 * PX_PER_MM
    page.load([rect("a", 60, 40, 30, 20, fill="#88ccff")])
    page.js("window.vorpinEditor.designStore.getState().selectShape('a'); return null")
    scale = page.view()["scale"]
    start = page.screen(60, 40)
    # The pointer ends 1.5 label px past the centre line.
    end = (start[0] + (centre + 1.5 - 60) * scale, start[1])
    page.actions(drag_ticks(start, end))
    # While the shape is held, the red guide of the centre line shows.
    wait_for(lambda: page.js("""
        return Konva.stages[0].getLayers()[0].getChildren().some((n) => n.getClassName() === 'Line'
          && n.stroke() === '#ef4444' && Math.abs(n.points()[0] - arguments[0]) < 1e-9);""", centre), 5, "the guide")
    node = page.node("a")
    check(abs(node["x"] - centre) < 1e-9, f"the held node is at {node['x']}, not on the centre line {centre}")
    check(page.record("a")["x"] == 60, "the record changed during the drag")
    page.actions([{"type": "pointerUp", "button": 0}])
    page.release()
    wait_for(lambda: page.record("a")["x"] != 60, 5, "the drag to be written")
    state = page.state()
    a = page.record("a")
    check(abs(a["x"] - centre) < 1e-9 and a["y"] == 40, f"the shape ended at ({a['x']}, {a['y']})")
    check(state["undoSteps"] == 1, f"the drag made {state['undoSteps']} undo steps")
    check(not page.js("""return Konva.stages[0].getLayers()[0].getChildren().some((n) =>
        n.getClassName() === 'Line' && n.stroke() === '#ef4444')"""), "guides stayed after the drag")
    page.js("window.vorpinEditor.designStore.getState().history.undo(); return null")
    wait_for(lambda: page.node("a")["x"] == 60, 5, "the undone node")
    check(page.record("a")["x"] == 60 and page.state()["undoSteps"] == 0, "one undo does not take the drag back")


def shift_press_drag(page):
    """A Shift-press takes a selected shape out of the selection; the drag that follows must move nothing."""
    page.open_label(60, 30)
    page.load([rect("a", 60, 40, 30, 20, fill="#88ccff"), rect("b", 150, 60, 30, 20, fill="#ff8888")])
    page.js("window.vorpinEditor.designStore.getState().selectAllShapes(); return null")
    start = page.screen(60, 40)
    pointer = drag_ticks(start, (start[0] + 60, start[1] + 30), hold=False)
    keys = [{"type": "pause"}, {"type": "keyDown", "value": SHIFT}] + [{"type": "pause"}] * (len(pointer) - 1)
    pointer = [pointer[0], {"type": "pause"}] + pointer[1:]
    keys.append({"type": "keyUp", "value": SHIFT})
    pointer.append({"type": "pause"})
    page.actions(pointer, keys)
    page.release()
    page.settle()
    state = page.state()
    check(state["selected"] == ["b"], f"selection after the Shift-press: {state['selected']}")
    for shape_id, x, y in [("a", 60, 40), ("b", 150, 60)]:
        record, node = page.record(shape_id), page.node(shape_id)
        check((record["x"], record["y"]) == (x, y), f"record {shape_id} moved to ({record['x']}, {record['y']})")
        check((node["x"], node["y"]) == (x, y), f"node {shape_id} moved to ({node['x']}, {node['y']})")
    check(state["undoSteps"] == 0, "the refused drag wrote an undo step")


def handle_resize(page):
    page.open_label(60, 30)
    page.load([rect("r", 100, 50, 40, 30, fill="#88ccff")])
    page.js("window.vorpinEditor.designStore.getState().selectShape('r'); return null")
    wait_for(lambda: page.js("return Konva.stages[0].findOne('Transformer').nodes().length") == 1, 5, "the handles")
    v = page.view()
    anchor = page.js("""
        const p = Konva.stages[0].findOne('Transformer').findOne('.middle-right').getAbsolutePosition();
        return [p.x, p.y];""")
    start = (v["left"] + anchor[0], v["top"] + anchor[1])
    page.actions(drag_ticks(start, (start[0] + 45, start[1]), hold=False))
    page.release()
    wait_for(lambda: page.record("r")["width"] != 40, 5, "the new size")
    page.settle()
    r, node = page.record("r"), page.node("r")
    expected = 40 + 45 / v["scale"]
    check(abs(r["width"] - expected) < 1.0, f"width {r['width']}, expected about {expected}")
    check(abs(r["height"] - 30) < 1e-6, f"a side handle changed the height to {r['height']}")
    check(abs(r["x"] - (100 + (r["width"] - 40) / 2)) < 1e-6, f"the left edge moved: x {r['x']}")
    check(node["scaleX"] == 1 and node["scaleY"] == 1, f"the node kept a scale {node}")
    check(page.state()["undoSteps"] == 1, f"the resize made {page.state()['undoSteps']} undo steps")


def handles_never_flip(page):
    """A handle dragged past the opposite side stops the box at its smallest (2.01 px) on that side; the
    opposite edge or corner stays where it was, also for a corner that keeps the ratio (4 : 3 here)."""
    page.open_label(60, 30)
    # Each case: the handle and how far it is dragged (screen px), well past the opposite side.
    for anchor, (dx, dy) in [("middle-right", (-180, 0)), ("bottom-right", (-150, -120)), ("top-left", (150, 120)),
                             ("top-center", (0, 140))]:
        page.load([rect(anchor, 100, 50, 40, 30, fill="#88ccff", strokeWidth=0)])
        page.js("window.vorpinEditor.designStore.getState().selectShape(arguments[0]); return null", anchor)
        wait_for(lambda: page.js("const t = Konva.stages[0].findOne('Transformer').nodes();"
                                 "return t.length === 1 && t[0].id() === arguments[0]", anchor), 5, "the handles")
        start = page.handle_point(anchor)
        page.actions(drag_ticks(start, (start[0] + dx, start[1] + dy), hold=False))
        page.release()
        wait_for(lambda: not page.js("return Konva.stages[0].findOne('Transformer').isTransforming()"), 5,
                 "the end of the drag")
        r = page.record(anchor)
        left, top = r["x"] - r["width"] / 2, r["y"] - r["height"] / 2
        right, bottom = left + r["width"], top + r["height"]
        what = f"{anchor} dragged by {(dx, dy)}: box {left:.3f}, {top:.3f} to {right:.3f}, {bottom:.3f}"
        check(abs((right - 120) if "left" in anchor else (left - 80)) < 1e-3, f"{what}: the fixed side moved")
        check(abs((bottom - 65) if "top" in anchor else (top - 35)) < 1e-3, f"{what}: the fixed side moved")
        if "center" in anchor or "middle" in anchor:
            sides = sorted((r["width"], r["height"]))
            expected = sorted([2.01, 40 if "center" in anchor else 30])
            check(all(abs(a - b) < 1e-6 for a, b in zip(sides, expected)), f"{what}: sides {sides}")
        else:
            check(abs(min(r["width"], r["height"]) - 2.01) < 1e-3 and abs(r["width"] / r["height"] - 4 / 3) < 1e-3,
                  f"{what}: sides {r['width']} x {r['height']}")
        check(page.state()["undoSteps"] == 1, f"{what}: {page.state()['undoSteps']} undo steps")


PANEL = "//aside[@data-testid='properties-panel']"
RIGHT = "\ue014"

# Whether the handles stand on the corners of the one selected shape's box (its stroke in), turned with it,
# on the screen within half a pixel.
HANDLES_ON_SHAPE = """
    const tr = Konva.stages[0].findOne('Transformer');
    if (tr.nodes().length !== 1) return false;
    const node = tr.nodes()[0];
    const box = node.getClientRect({skipTransform: true});
    const toScreen = node.getAbsoluteTransform();
    const corners = [toScreen.point({x: box.x, y: box.y}), toScreen.point({x: box.x + box.width, y: box.y + box.height})];
    const handles = ['.top-left', '.bottom-right'].map((name) => tr.findOne(name).getAbsolutePosition());
    return corners.every((c, i) => Math.hypot(c.x - handles[i].x, c.y - handles[i].y) < 0.5);
"""


def handles_follow_the_shape(page):
    """The handles frame a clicked shape, and frame it again after each change of it, however it came."""
    page.open_label(60, 30)
    page.load([rect("r", 100, 50, 40, 30, fill="#88ccff")])
    click_at(page, 100, 50)
    wait_for(lambda: page.state()["selected"] == ["r"], 5, "the clicked shape selected")
    wait_for(lambda: page.js(HANDLES_ON_SHAPE), 5, "the handles on the clicked shape")

    def after(what, act, done):
        act()
        wait_for(done, 5, what)
        wait_for(lambda: page.js(HANDLES_ON_SHAPE), 5, f"the handles on the shape after {what}")

    width = PANEL + "//input[@id=" + PANEL + "//label[starts-with(text(), 'Width')]/@for]"
    after("a key move", lambda: page.keys(RIGHT), lambda: page.record("r")["x"] == 101)
    after("a typed width", lambda: page.retype(width, "20"), lambda: abs(page.record("r")["width"] - 20 * PX_PER_MM) < 1e-9)
    after("a turn by the rotation's button", lambda: page.click(PANEL + "//button[@title='Increase Rotation']"),
          lambda: page.record("r").get("rotation", 0) != 0)
    after("an undo", lambda: page.keys((CONTROL, "z")), lambda: not page.record("r").get("rotation"))
    scale = page.view()["scale"]
    after("a wheel zoom", lambda: wheel_notch(page, page.screen(30, 25), -120), lambda: page.view()["scale"] > scale)
    start = page.screen(101, 50)
    after("a drag", lambda: (page.actions(drag_ticks(start, (start[0] + 40, start[1] + 20), hold=False)), page.release()),
          lambda: page.record("r")["x"] != 101)
    # What a pointer meets is where the drop left the shape: a click there, after one beside it, selects it.
    for point, selected in [((15, 15), []), ((page.record("r")["x"], page.record("r")["y"]), ["r"])]:
        click_at(page, *point)
        wait_for(lambda: page.state()["selected"] == selected, 5, f"the selection {selected} after a click at {point}")


def grid_stays_on_label(page, out_dir):
    """A 25 x 15 mm label has grid lines every 10 mm; none shows on the dark work area beyond it (at 30 mm
    across, 20 mm down), while those on the label do."""
    page.open_label(25, 15, theme="dark")
    page.settle()
    picture = page.screenshot(os.path.join(out_dir, "grid-dark.png"))
    ratio = picture.width / page.view()["inner"][0]

    def at(x_mm, y_mm, dx=0, dy=0):
        sx, sy = page.screen(x_mm * PX_PER_MM, y_mm * PX_PER_MM)
        return picture.pixel(sx * ratio + dx, sy * ratio + dy)

    # Each case: where a line beyond the label would stand, and the work area on either side of it.
    for line, sides in [((30, 7.5), [(28, 7.5), (32, 7.5)]), ((12.5, 20), [(12.5, 18), (12.5, 22)])]:
        grounds = [at(*side) for side in sides]
        seen = [at(*line, d, e) for d in range(-2, 3) for e in range(-2, 3)]
        check(near(grounds[0], grounds[1], 6) and all(near(px, grounds[0], 6) for px in seen),
              f"beyond the label at {line} mm: {seen}, the work area {grounds}")
    on_label = [at(10, 5, d) for d in range(-2, 3)]
    check(any(sum(px) < 3 * 250 for px in on_label), f"no grid line at 10 mm on the label: {on_label}")


# A disc of 40 x 40 source pixels, dark grey on transparent: tinted, it turns the stroke colour.
DISC = ("data:image/svg+xml;base64,PHN2ZyB4bWxucz0iaHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmciIHdpZHRoPSI0MCIgaGVpZ2h0PSI0"
        "MCI+PGNpcmNsZSBjeD0iMjAiIGN5PSIyMCIgcj0iMTgiIGZpbGw9IiMyMjIiLz48L3N2Zz4=")

# Every kind of this canvas, with a point inside each (offset from its centre, label px) and the colour there.
KINDS = [
    ({"id": "line", "type": "line", "x": 40, "y": 20, "width": 60, "height": 50, "strokeWidth": 4, "hasArrow": True,
      "arrowSize": 8, "stroke": "#000000"}, (0, 0), (0, 0, 0)),
    ({"id": "geometry", "type": "geometry", "x": 40, "y": 70, "width": 40, "height": 30, "fill": "#ffcc00",
      "points": [0, 0, 10, 0, 10, 10, 5, 5, 0, 10]}, (0, -8), (255, 204, 0)),
    (rect("rectangle", 100, 30, 40, 30, fill="#88ccff", cornerRadius=4, strokeWidth=2), (0, 0), (136, 204, 255)),
    ({"id": "circle", "type": "circle", "x": 100, "y": 80, "width": 40, "height": 30, "fill": "#ff8888"}, (0, 0),
     (255, 136, 136)),
    ({"id": "polygon", "type": "polygon", "x": 160, "y": 30, "width": 40, "height": 40, "sides": 6, "fill": "#aaffaa",
      "hasStrokeDash": True}, (0, 0), (170, 255, 170)),
    ({"id": "image", "type": "image", "x": 160, "y": 80, "width": 40, "height": 40, "src": DISC, "stroke": "#0000ff"},
     (0, 0), (0, 0, 255)),
    ({"id": "image-failed", "type": "image", "x": 205, "y": 80, "width": 30, "height": 30,
      "src": "http://127.0.0.1:9/none.png", "stroke": "#999999"}, (0, 0), (153, 153, 153)),
]


def every_kind(page, out_dir):
    for theme, outside in [("light", None), ("dark", None)]:
        page.open_label(60, 30, theme=theme)
        page.load([shape for shape, _, _ in KINDS] + [rect("hidden", 130, 55, 20, 20, fill="#ff0000", visible=False)])
        # A hidden shape has no node at all.
        check(page.node("hidden") is None, "a hidden shape has a node")
        # The pictures load asynchronously; wait until both image groups hold their picture.
        wait_for(lambda: page.js("""
            const layer = Konva.stages[0].getLayers()[0];
            return ['image', 'image-failed'].every((id) => {
              const g = layer.getChildren().find((n) => n.id() === id);
              return g && g.getChildren().length === 2;
            });"""), 10, "the pictures")
        page.settle()
        picture = page.screenshot(os.path.join(out_dir, f"canvas-kinds-{theme}.png"))
        v = page.view()
        ratio = picture.width / v["inner"][0]
        for shape, (dx, dy), color in KINDS:
            sx, sy = page.screen(shape["x"] + dx, shape["y"] + dy)
            got = picture.pixel(sx * ratio, sy * ratio)
            check(near(got, color), f"{theme}: {shape['id']} shows {got} at its centre, expected {color}")
        # Inside the label but away from the shapes the label is white; around it, the work area's colour.
        label_white = picture.pixel(*(c * ratio for c in page.screen(130, 55)))
        check(near(label_white, (255, 255, 255)), f"{theme}: the label shows {label_white}")
        around = picture.pixel((v["left"] + 20) * ratio, (v["top"] + 20) * ratio)
        if theme == "light":
            light_around = around
            check(sum(around) > 600, f"light: the work area is {around}")
        else:
            check(sum(around) < 300 and around != light_around, f"dark: the work area is {around}")


RENDER = """
    // The page's own label picture, once transparent and once on white, with
    // every store change during the runs counted.
    const [pixelRatio] = arguments;
    const stage = Konva.stages[0], layer = stage.getLayers()[0];
    const {designStore, uiStore, renderLabelPicture} = window.vorpinEditor;
    const st = designStore.getState();
    const before = {scale: stage.scaleX(), x: stage.x(), y: stage.y(),
                    visible: layer.getChildren().map((n) => n.visible())};
    let storeChanges = 0;
    const stops = [designStore, uiStore].map((store) => store.subscribe(() => { storeChanges += 1; }));
    const request = (ground) => ({width: st.canvasSizePixels.width, height: st.canvasSizePixels.height, pixelRatio,
                                  shapeIds: new Set(st.shapes.map((s) => s.id)), ground});
    const raw = renderLabelPicture(request('none')).getContext('2d');
    const onWhite = renderLabelPicture(request('white'));
    const label = renderLabelPicture(request('label'));
    stops.forEach((stop) => stop());
    // The bare label's edge pixels: corners and the middle of each side.
    const lc = label.getContext('2d'), w = label.width, h = label.height;
    const edges = [[0, 0], [w - 1, 0], [0, h - 1], [w - 1, h - 1], [w >> 1, 0], [w >> 1, h - 1], [0, h >> 1],
                   [w - 1, h >> 1]].map(([x, y]) => Array.from(lc.getImageData(x, y, 1, 1).data));
    const ctx = onWhite.getContext('2d');
    const at = (c, x, y) => Array.from(c.getImageData(Math.floor(x * pixelRatio), Math.floor(y * pixelRatio), 1, 1).data);
    return {width: onWhite.width, height: onWhite.height, storeChanges, edges,
            labelSize: [label.width, label.height],
            background: layer.findOne('#canvas-background').getAttrs(),
            emptyRaw: at(raw, 5, 5), empty: at(ctx, 5, 5), shape: at(ctx, 60, 40),
            corner: at(ctx, st.canvasSizePixels.width - 1, st.canvasSizePixels.height - 1),
            restored: stage.scaleX() === before.scale && stage.x() === before.x && stage.y() === before.y
              && layer.getChildren().every((n, i) => n.visible() === before.visible[i])};
"""


def region_at_203_dpi(page):
    for width_mm, height_mm in [(60, 30), (50, 30), (200, 200)]:
        page.open_label(width_mm, height_mm, margin_mm=2)
        page.load([rect("red", 60, 40, 30, 20, fill="#ff0000", stroke="#ff0000")])
        page.js("window.vorpinEditor.designStore.getState().selectShape('red'); return null")
        before = page.view()
        result = page.js(RENDER, 203 / 96)
        # The label's px times the ratio, cut to whole pixels: 50 x 30 mm gives 399 x 239.
        side = tuple(math.floor(mm * PX_PER_MM * 203 / 96) for mm in (width_mm, height_mm))
        check((result["width"], result["height"]) == side,
              f"{width_mm}x{height_mm} mm at 203 dpi is {result['width']}x{result['height']}, expected {side}")
        check(result["emptyRaw"][3] == 0, f"the empty label is not transparent: {result['emptyRaw']}")
        for where in ("empty", "corner"):
            check(result[where] == [255, 255, 255, 255], f"{where} of the label on white is {result[where]}")
        check(result["shape"] == [255, 0, 0, 255], f"the shape renders as {result['shape']}")
        check(result["restored"], "the stage was not restored")
        # The label itself (the export's background) reaches every edge pixel, white and opaque.
        check(result["labelSize"] == list(side), f"the bare label's picture is {result['labelSize']}")
        check(all(px == [255, 255, 255, 255] for px in result["edges"]), f"the bare label's edges are {result['edges']}")
        check(result["background"]["strokeWidth"] == 0.5 and abs(result["background"]["width"] - (
            width_mm * PX_PER_MM - 0.5)) < 1e-6, f"the background was not given back: {result['background']}")
        check(result["storeChanges"] == 0, f"the stores changed {result['storeChanges']} times during the pictures")
        after = page.view()
        check((after["scale"], after["x"], after["y"]) == (before["scale"], before["x"], before["y"]),
              "the view changed")


# The handles' frame as shown, and as Konva's own Transformer computes it from its nodes' client rects.
FRAME_AND_KONVAS = """
    const tr = Konva.stages[0].findOne('Transformer');
    const own = Konva.Transformer.prototype.__getNodeRect.call(tr);
    return {nodes: tr.nodes().map((n) => n.id()),
            shown: [tr.x(), tr.y(), tr.width(), tr.height(), Konva.getAngle(tr.rotation())],
            konvas: [own.x, own.y, own.width, own.height, own.rotation]};
"""

FRAMED = [shape for shape, _, _ in KINDS] + [
    rect("turned", 60, 110, 40, 20, fill="#88ccff", strokeWidth=3, rotation=30),
    {"id": "turned-line", "type": "line", "x": 200, "y": 30, "width": 50, "height": 2, "strokeWidth": 2, "rotation": 45,
     "stroke": "#000000"},
    {"id": "text", "type": "text", "x": 120, "y": 110, "width": 50, "height": 20, "text": "Frame", "fontSize": 12},
    {"id": "turned-text", "type": "text", "x": 180, "y": 110, "width": 40, "height": 16, "text": "Turn", "fontSize": 10,
     "rotation": 20},
    {"id": "code", "type": "qrcode", "x": 30, "y": 100, "width": 30, "height": 30, "text": "frame", "rotation": 10},
]


def frame_as_konva_frames_it(page):
    """The handles' frame is the one Konva's Transformer computes from its nodes, for every kind, turned or
    not, one shape or all of them, and again after the shapes, their sizes or the zoom changed."""
    page.open_label(60, 30)
    page.load(FRAMED)
    page.settle()
    ids = [shape["id"] for shape in FRAMED]

    def frames_match(what, selected):
        wait_for(lambda: page.js(FRAME_AND_KONVAS)["nodes"] == selected, 5, f"the handles on {what}")
        page.settle()
        got = page.js(FRAME_AND_KONVAS)
        check(all(abs(a - b) < 1e-9 for a, b in zip(got["shown"], got["konvas"])),
              f"{what}: the frame {got['shown']} is not Konva's {got['konvas']}")

    for shape_id in ids:
        page.js("window.vorpinEditor.designStore.getState().clearSelection();"
                "window.vorpinEditor.designStore.getState().selectShape(arguments[0]); return null", shape_id)
        frames_match(f"the shape {shape_id}", [shape_id])
    page.js("window.vorpinEditor.designStore.getState().selectAllShapes(); return null")
    frames_match("every shape", ids)
    page.keys(RIGHT)
    wait_for(lambda: page.record("turned")["x"] == 61, 5, "the key move")
    frames_match("every shape moved by a key", ids)
    page.js("""const st = window.vorpinEditor.designStore.getState();
               st.updateShapes([{id: 'rectangle', props: {width: 90, rotation: 15}}, {id: 'text', props: {text: 'Wider',
                                width: 120}}, {id: 'line', props: {strokeWidth: 9}}]); return null""")
    wait_for(lambda: page.record("rectangle")["width"] == 90, 5, "the changed sizes")
    frames_match("every shape after changes of size, turn and stroke", ids)
    scale = page.view()["scale"]
    wheel_notch(page, page.screen(30, 25), -120)
    wait_for(lambda: page.view()["scale"] > scale, 5, "the wheel zoom")
    frames_match("every shape after a zoom", ids)


def test(sandbox, binary, out_dir):
    steps = [fit_zoom, wheel_zoom, snapping_drag, shift_press_drag, handle_resize, handles_never_flip,
             handles_follow_the_shape, frame_as_konva_frames_it, region_at_203_dpi]
    run_steps(sandbox, binary, out_dir, [without_folder(step) for step in steps] + [every_kind, grid_stays_on_label])
    print(f"screenshots in {out_dir}")


if __name__ == "__main__":
    main(test)
