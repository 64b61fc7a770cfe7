"""The editor's canvas page as a WebDriver test sees it: the stores the page
hands to automation (window.vorpinEditor), the one Konva stage, the label
opened with saved settings, native pointer input on the stage."""

import base64
import json
import os

from window.checks import wait_for
from window.page import Page
from window.webdriver import WebDriver
from window.x11 import position, windows_by_label, xdotool

PX_PER_MM = 3.779528
# Where the page keeps the open label's settings.
SETTINGS_KEY = "vorpin.labelSettings"
# The label as the dialogs render it: the page's own picture routine, on white.
LABEL_PNG_JS = """
    const {designStore, renderLabelPicture} = window.vorpinEditor;
    const st = designStore.getState();
    return renderLabelPicture({width: st.canvasSizePixels.width, height: st.canvasSizePixels.height,
                               pixelRatio: arguments[0], shapeIds: new Set(st.shapes.map((s) => s.id)),
                               ground: 'white'}).toDataURL('image/png');
"""


class CanvasPage(Page):
    def wait_ready(self):
        wait_for(lambda: self.js("return document.readyState") == "complete", 15, "the main page loaded")
        wait_for(lambda: self.js("return !!window.vorpinEditor && !!window.Konva && Konva.stages.length === 1"), 15,
                 "the canvas stage")
        # The main window is shown after the start-up hand-over; until then the page has no size.
        wait_for(lambda: self.js("return innerWidth > 344 && Konva.stages[0].width() === innerWidth - 344"), 15,
                 "the shown main window")

    def open_label(self, width_mm, height_mm, margin_mm=0, label_type="rectangle", unit="mm", theme="light"):
        """Saves label settings and a theme as a user would have them, then reloads the page. No zoom is kept,
        so the page starts with the label fitted into the canvas."""
        record = {"version": 1, "widthMm": width_mm, "heightMm": height_mm, "marginMm": margin_mm,
                  "labelType": label_type, "rulerUnit": unit, "updatedAt": 1}
        # The page keeps the open label as the saved settings when it unloads,
        # so the open label becomes this one too.
        self.js("localStorage.setItem(arguments[0], arguments[1]); localStorage.setItem('app_theme', arguments[2]);"
                "localStorage.removeItem('gridControlsSettings');"
                "const r = JSON.parse(arguments[1]);"
                "Object.assign(window, {labelWidth: r.widthMm, labelHeight: r.heightMm, labelMargin: r.marginMm,"
                " labelType: r.labelType});"
                "window.vorpinEditor.uiStore.getState().setRulerUnit(r.rulerUnit); return null",
                SETTINGS_KEY, json.dumps(record), theme)
        self.d.request("POST", "/refresh", {})
        self.wait_ready()

    def view(self):
        """The stage's zoom and position, the store's zoom and label size, and the area."""
        return self.js("""
            const s = Konva.stages[0], st = window.vorpinEditor.designStore.getState();
            const r = s.container().getBoundingClientRect();
            return {scale: s.scaleX(), x: s.x(), y: s.y(), width: s.width(), height: s.height(),
                    canvasScale: st.canvasScale, label: st.canvasSizePixels, left: r.left, top: r.top,
                    inner: [innerWidth, innerHeight]};""")

    def load(self, shapes):
        """Replaces the document (which also clears the history) and waits until every visible shape of a kind
        this canvas draws has a node."""
        self.js("window.vorpinEditor.designStore.getState().loadDesign(arguments[0]); return null", shapes)
        ids = [s["id"] for s in shapes if s.get("visible", True)]
        wait_for(lambda: self.js("""
            const drawn = new Set(Konva.stages[0].getLayers()[0].getChildren().map((n) => n.id()));
            return arguments[0].every((id) => drawn.has(id));""", ids), 10, "the shape nodes")

    def label_png(self, pixel_ratio):
        """The label's shapes rendered from the stage at the pixel ratio, on white, as PNG bytes."""
        url = self.js(LABEL_PNG_JS, pixel_ratio)
        return base64.b64decode(url.split(",", 1)[1])

    def double_click(self, x, y):
        self.actions([move(x, y), {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0},
                      {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}])
        self.release()

    def editor_open(self):
        return self.js("return document.activeElement && document.activeElement.tagName === 'TEXTAREA'")

    def state(self):
        return self.js("""
            const st = window.vorpinEditor.designStore.getState();
            return {shapes: st.shapes, selected: st.selectedShapes, undoSteps: st.history.past.length};""")

    def record(self, shape_id):
        return next(s for s in self.state()["shapes"] if s["id"] == shape_id)

    def node(self, shape_id):
        """Position, scale and size of a shape's node on the layer."""
        return self.js("""
            const n = Konva.stages[0].getLayers()[0].getChildren().find((c) => c.id() === arguments[0]);
            return n ? {x: n.x(), y: n.y(), scaleX: n.scaleX(), scaleY: n.scaleY()} : null;""", shape_id)

    def pointer_to(self, x, y):
        """Moves the real X pointer (xdotool) to a viewport point and waits until the page has seen it arrive
        there; returns that point on the X screen. The window's place is read on each try: the window may still
        be placed after it shows."""
        self.js("""if (!window.__pointerSeen) {
                     window.__pointerSeen = [];
                     addEventListener('mousemove', (e) => { window.__pointerSeen = [e.clientX, e.clientY]; }, true);
                   } return null""")
        x, y = round(x), round(y)

        def arrived():
            x0, y0 = position(wait_for(lambda: windows_by_label().get("main"), 10, "the main window"))[:2]
            # By a point beside it, so that the pointer moves even when it rests there already.
            xdotool("mousemove", x0 + x + 1, y0 + y, "mousemove", x0 + x, y0 + y)
            return self.js("return window.__pointerSeen") == [x, y] and (x0 + x, y0 + y)
        return wait_for(arrived, 10, f"the page to see the pointer at ({x}, {y})", interval=0.1)

    def handle_point(self, anchor):
        """Viewport px of a handle of the selection ('bottom-right', 'middle-left', ...)."""
        v = self.view()
        x, y = self.js("""
            const p = Konva.stages[0].findOne('Transformer').findOne('.' + arguments[0]).getAbsolutePosition();
            return [p.x, p.y];""", anchor)
        return v["left"] + x, v["top"] + y

    def screen(self, x, y):
        """Viewport px of a label point."""
        v = self.view()
        return v["left"] + v["x"] + x * v["scale"], v["top"] + v["y"] + y * v["scale"]


GRID_KINDS = ["rectangle", "circle", "polygon", "line", "text", "geometry"]


def shape_grid(count, columns, label_mm=200):
    """Shapes of six kinds in turn, row by row in a grid of `columns` over a square label: cell i is shape
    f"s{i}", 0.7 x 0.6 of its cell, the first at the top left."""
    step = label_mm * PX_PER_MM / columns
    out = []
    for i in range(count):
        shape = {"id": f"s{i}", "name": f"s{i}", "type": GRID_KINDS[i % len(GRID_KINDS)], "x": step * (i % columns + 0.5),
                 "y": step * (i // columns + 0.5), "width": step * 0.7, "height": step * 0.6, "fill": "#88ccff",
                 "strokeWidth": 1}
        if shape["type"] == "geometry":
            shape["points"] = [0, 0, 10, 0, 10, 10, 5, 5, 0, 10]
        elif shape["type"] == "text":
            shape.update(text=f"T{i}", fontSize=5)
        out.append(shape)
    return out


def move(x, y, duration=0):
    return {"type": "pointerMove", "x": round(x), "y": round(y), "origin": "viewport", "duration": duration}


def drag_ticks(start, end, steps=12, hold=True):
    """Press at start, a first small step that starts the drag, then steps to end; released unless hold."""
    (x0, y0), (x1, y1) = start, end
    ticks = [move(x0, y0), {"type": "pointerDown", "button": 0}, move(x0 + 5, y0, 20)]
    for i in range(1, steps + 1):
        ticks.append(move(x0 + 5 + (x1 - x0 - 5) * i / steps, y0 + (y1 - y0) * i / steps, 16))
    ticks.append({"type": "pause", "duration": 60})
    if not hold:
        ticks.append({"type": "pointerUp", "button": 0})
    return ticks


def gesture_commands(start, delta, moves, pause):
    """xdotool's commands, chained in one call, from the pointer resting at the start: the press, the moves,
    the release."""
    (x, y), (dx, dy) = start, delta
    commands = ["mousedown", 1]
    for i in range(1, moves + 1):
        commands += ["mousemove", x + round(dx * i / moves), y + round(dy * i / moves)]
        if pause:
            commands += ["sleep", pause]
    return commands + ["mouseup", 1]


def count_releases(page):
    """Counts the releases the page has handled, after the canvas's own handlers of the same release."""
    page.js("window.__releases = 0; window.addEventListener('mouseup', () => { window.__releases += 1; });"
            "return null")


def release_handled(page, count, timeout=30):
    """Waits until the page has handled `count` releases since count_releases, then settles."""
    wait_for(lambda: page.js("return window.__releases") >= count, timeout, f"release {count} handled by the page")
    page.settle()


def without_folder(step):
    """A step of the page alone, as a step of run_steps."""
    def run(page, _out_dir):
        step(page)
    run.__name__ = step.__name__
    return run


def run_steps(sandbox, binary, out_dir, steps, **env):
    """Starts the program under WebDriver (with `env` added to its environment) and runs each step(page, out_dir)
    on its canvas page in turn."""
    os.makedirs(out_dir, exist_ok=True)
    driver = WebDriver(binary, sandbox, **env)
    try:
        driver.start()
        page = CanvasPage(driver)
        page.wait_ready()
        for step in steps:
            step(page, out_dir)
            print(f"{step.__name__}: ok", flush=True)
        driver.end()
    finally:
        driver.stop()
