#!/usr/bin/env python3
"""Times of the editor's everyday actions on designs of 20, 2,000 and 10,000
shapes, in the real program.

    bench/large_design.sh [SIZES...]      (runs itself under its own Xvfb)

A 200 x 200 mm label gets a grid of shapes of six kinds (rectangles,
circles, polygons, lines, texts, free geometry). Each action is done the way
a user does it, through WebDriver's native input:
- select all: Ctrl+A;
- arrow move: the Right key with the shapes selected;
- undo: Ctrl+Z;
- drag: a press on a selected shape, 30 pointer moves of 16 ms, the release;
  "drag move" is the page's mean handling time of one pointer move (from the
  window's capture phase to the end of its bubble phase) and "drop" the time
  from the release to the drawn frame with the written positions;
- one-shape move: the same drag again with only that shape selected;
- save: the header's Save on the stored design, from the click to the
  answer of the label store;
- open: a click on the design's card in the Open dialog, until its shapes
  are drawn: the design just saved, so every shape is as on the canvas;
- open changed: the same for another stored design of the same shapes, each
  one placed elsewhere, so every shape on the canvas changes;
- drag frames: the mean interval between animation frames while all shapes
  are dragged, beside plain Konva moving every copy of the same nodes and
  drawing them in each frame (FLOOR_DRAG);
- paste: Ctrl+V with all shapes copied (Ctrl+A, Ctrl+C), until the canvas
  draws a node of every copy; the copies are then undone;
- duplicate: the context menu's "Duplicate" with all shapes selected, from
  the click on the entry until the canvas draws every copy; then undone.
A second table puts the page's part of the save (from the click to the command
leaving the page) and of the opens (less the back end's answer to
get_label_by_key) beside a floor measured in the same page on the same shapes
with JSON and plain Konva alone (FLOOR_SAVE, FLOOR_OPEN); an open and its floor
both end with the frame that shows the shapes (a timer, the frame, a timer).
Key, drop and open times run in the page from the input event to the end of
the first animation frame after the work (the driver's round trip is not in
them). "longest stall" is the longest gap between animation frames from the
input until the canvas has settled after it (its pictures drawn anew, React
caught up with the records): how long the window stopped answering.

The 20-shape design is the floor: select all, save, open, paste and duplicate
act on its 20 shapes; the move, its undo and the drag act on one selected shape. The larger
designs act on all their shapes selected; each ratio is against the floor of
the same run. Software rendering under Xvfb: compare versions, not machines."""

import os
import statistics
import sys
import time

from window.canvas import CanvasPage, drag_ticks, move
from window.checks import wait_for
from window.files import FilesPage
from window.keys import CONTROL
from window.program import Sandbox
from window.webdriver import ELEMENT as ELEMENT_KEY, WebDriver
from window.x11 import xdotool

from canvas_drag import COLLECT as COLLECT_FRAMES, RECORDER as RECORD_FRAMES  # noqa: E402

SIZES = [20, 2000, 10000]
LABEL_MM = 200
PX_PER_MM = 3.779528
KINDS = ["rectangle", "circle", "polygon", "line", "text", "geometry"]
RIGHT = "\ue014"
ACTIONS = ["select all", "arrow move", "undo", "drag move", "drop", "one-shape move", "save", "open", "open changed",
           "paste", "duplicate"]
MENU = "//*[@data-testid='context-menu']"


def design(count, shift=0.0):
    """A square grid of `count` shapes over the label, the kinds in turn, `shift` px to the right."""
    columns = int(count ** 0.5 + 0.999)
    step = LABEL_MM * PX_PER_MM / columns
    out = []
    for i in range(count):
        kind = KINDS[i % len(KINDS)]
        shape = {"id": f"s{i}", "name": f"s{i}", "type": kind, "x": step * (i % columns + 0.5) + shift,
                 "y": step * (i // columns + 0.5), "width": step * 0.7, "height": step * 0.6, "fill": "#88ccff",
                 "stroke": "#000000", "strokeWidth": 1}
        if kind == "geometry":
            shape["points"] = [0, 0, 10, 0, 10, 10, 5, 5, 0, 10]
        elif kind == "text":
            shape.update(text=f"T{i}", fontSize=max(4, round(step / 3)))
        out.append(shape)
    return out


# The mark of a timed action and the longest gap between animation frames until the canvas has settled
# after it: its end is the first frame showing the result, but the canvas may go on drawing pictures anew
# and handing records to React in slices after that, and the window must keep answering meanwhile. The gap
# is taken when the frames' callbacks run: WebKit can hand a late frame the time it was due at.
HEARTBEAT = """
    const mark = window.__benchMark = {gap: 0};
    let end;
    Object.defineProperty(mark, 'end', {enumerable: true, get: () => end, set: (time) => {
      end = time;
      window.vorpinEditor.whenCanvasDrawn().then(() => { mark.settled = performance.now(); });
    }});
    let last = performance.now();
    const beat = () => {
      const t = performance.now();
      mark.gap = Math.max(mark.gap, t - last);
      last = t;
      if (!mark.settled) requestAnimationFrame(beat);
    };
    requestAnimationFrame(beat);
"""

# Times one input event: from its capture on the window to the end of the
# first animation frame after the work it caused. A chord is timed from its
# key, not from the modifier pressed before it.
TIME_EVENT = HEARTBEAT + """
    const [eventName] = arguments;
    const onEvent = (event) => {
      if (['Control', 'Shift', 'Alt', 'Meta'].includes(event.key)) return;
      window.removeEventListener(eventName, onEvent, true);
      mark.start = performance.now();
      // Timers run after the event's task and its microtasks (the store and React's render).
      setTimeout(() => requestAnimationFrame(() => setTimeout(() => { mark.end = performance.now(); })));
    };
    window.addEventListener(eventName, onEvent, true);
    return null;
"""

# Times a click that opens a design: until the document holds `count` new shapes, the canvas holds a node
# for each and a frame has drawn them. The back end's answer to get_label_by_key (from the call leaving the
# page to its reply coming in) is taken apart, and the reply kept for the floor.
TIME_OPEN = HEARTBEAT + """
    const [card, count] = arguments;
    const {designStore} = window.vorpinEditor;
    card.addEventListener('click', () => { mark.start = performance.now(); }, {capture: true, once: true});
    const onCall = (event) => {
      const call = JSON.parse(event.detail);
      if (call.cmd !== 'get_label_by_key') return;
      mark.getId = call.id; mark.getCall = performance.now();
      window.removeEventListener('vorpin:call', onCall);
    };
    // The id is read from the reply's head: parsing the whole reply here would add to the page's time.
    const onReply = (event) => {
      const now = performance.now();
      const head = /"id":(\d+)/.exec(event.detail.slice(0, 40));
      if (mark.getId === undefined || !head || Number(head[1]) !== mark.getId) return;
      mark.getReply = now;
      window.__benchOpenReply = event.detail;
      window.removeEventListener('vorpin:reply', onReply, true);
    };
    window.addEventListener('vorpin:call', onCall);
    window.addEventListener('vorpin:reply', onReply, true);
    // The end: the frame after the canvas holds a node of each shape and shows every one as it stands, its
    // hit graph with it (a canvas that redraws an open in slices keeps the earlier nodes of the shapes still
    // to come meanwhile).
    const mounted = () => Konva.stages[0].getLayers()[0].getChildren().filter((n) => n.hasName('canvas-shape')).length;
    const whenMounted = () => {
      if (mounted() !== count) { requestAnimationFrame(whenMounted); return; }
      window.vorpinEditor.whenCanvasDrawn().then(() =>
        setTimeout(() => requestAnimationFrame(() => setTimeout(() => { mark.end = performance.now(); }))));
    };
    const stop = designStore.subscribe((state, before) => {
      if (state.shapes === before.shapes || state.shapes.length !== count) return;
      stop();
      setTimeout(whenMounted);
    });
    return null;
"""

# Times an action that adds shapes, from the input event (a key, or a click on a menu entry) until the
# canvas holds `count` shape nodes, is drawn and a frame has shown them.
TIME_ADD = HEARTBEAT + """
    const [eventName, count] = arguments;
    const mounted = () => Konva.stages[0].getLayers()[0].getChildren().filter((n) => n.hasName('canvas-shape')).length;
    const whenMounted = () => {
      if (mounted() !== count) { requestAnimationFrame(whenMounted); return; }
      window.vorpinEditor.whenCanvasDrawn().then(() =>
        setTimeout(() => requestAnimationFrame(() => setTimeout(() => { mark.end = performance.now(); }))));
    };
    const onEvent = (event) => {
      if (['Control', 'Shift', 'Alt', 'Meta'].includes(event.key)) return;
      window.removeEventListener(eventName, onEvent, true);
      mark.start = performance.now();
      setTimeout(whenMounted);
    };
    window.addEventListener(eventName, onEvent, true);
    return null;
"""

# A plain Konva stage of the canvas's size and view laid over it, with one layer: `canvas`, `host`, `stage`
# and `layer` for the floors below.
STAGE_OVER_CANVAS = """
    const canvas = Konva.stages[0];
    const box = canvas.container().getBoundingClientRect();
    const host = document.createElement('div');
    host.style.cssText = `position:fixed;left:${box.left}px;top:${box.top}px;z-index:2147483647`;
    document.body.append(host);
    const stage = new Konva.Stage({container: host, width: canvas.width(), height: canvas.height(),
      scaleX: canvas.scaleX(), scaleY: canvas.scaleY(), x: canvas.x(), y: canvas.y()});
    const layer = new Konva.Layer();
    stage.add(layer);
"""

# The open's floor in the same page: JSON.parse of the stored content just opened, then the canvas's shape
# nodes created anew (copies) on a plain stage of the canvas's size and view laid over it, drawn once, and
# the frame that shows them, ended as the timed open ends (a timer, the frame, a timer).
FLOOR_OPEN = """
    const done = arguments[arguments.length - 1];
""" + STAGE_OVER_CANVAS + """
    const content = JSON.parse(JSON.parse(window.__benchOpenReply).text).content;
    const nodes = canvas.getLayers()[0].getChildren().filter((n) => n.hasName('canvas-shape'));
    // The bare stage is on screen a frame before the timing starts, as the canvas is before an open.
    layer.drawScene();
    requestAnimationFrame(() => setTimeout(() => {
      const start = performance.now();
      const parsed = JSON.parse(content);
      const parse = performance.now() - start;
      for (const node of nodes) layer.add(node.clone());
      layer.drawScene();
      setTimeout(() => requestAnimationFrame(() => setTimeout(() => {
        const floor = performance.now() - start;
        stage.destroy();
        host.remove();
        done({floor, parse, shapes: parsed.children[0].children.length});
      })));
    }));
"""

# Times a save: from the click to the label store's answer.
TIME_SAVE = HEARTBEAT + """
    const [button] = arguments;
    button.addEventListener('click', () => { mark.start = performance.now(); }, {capture: true, once: true});
    const onCall = (event) => {
      const call = JSON.parse(event.detail);
      if (call.cmd !== 'update_label') return;
      mark.id = call.id; mark.call = performance.now();
      window.removeEventListener('vorpin:call', onCall);
    };
    const onReply = (event) => {
      const reply = JSON.parse(event.detail);
      if (reply.id !== mark.id) return;
      mark.ok = reply.ok; mark.end = performance.now();
      window.removeEventListener('vorpin:reply', onReply);
    };
    window.addEventListener('vorpin:call', onCall);
    window.addEventListener('vorpin:reply', onReply);
    return null;
"""

# The save's floor in the same page: the JSON text of the tree the save writes, built from the document's
# records, then a 200 px wide picture of the shapes by plain Konva: copies of the canvas's shape nodes
# (editing aids hidden) on an off-screen stage of the label's size, put on a canvas by toDataURL.
FLOOR_SAVE = """
    const {shapes, canvasSizePixels: size} = window.vorpinEditor.designStore.getState();
    const nodes = Konva.stages[0].getLayers()[0].getChildren().filter((n) => n.hasName('canvas-shape') && n.visible());
    const stage = new Konva.Stage({container: document.createElement('div'), width: size.width, height: size.height});
    const layer = new Konva.Layer();
    stage.add(layer);
    for (const node of nodes) {
      const copy = node.clone();
      if (copy.find) copy.find('.editing-aid').forEach((aid) => aid.visible(false));
      layer.add(copy);
    }
    const pictures = ['image', 'barcode', 'qrcode'];
    const start = performance.now();
    const text = JSON.stringify({className: 'Stage', attrs: {width: size.width, height: size.height},
      children: [{className: 'Layer', attrs: {}, children: shapes.map((shape) => (
        {className: pictures.includes(shape.type) ? 'Image' : 'Rect', attrs: {...shape}}))}]});
    const json = performance.now() - start;
    const url = stage.toDataURL({pixelRatio: 200 / size.width});
    const floor = performance.now() - start;
    stage.destroy();
    return {floor, json, text: text.length, png: url.length};
"""

# The drag's frame floor in the same page: copies of the canvas's shape nodes on a plain Konva stage of the
# canvas's size and view laid over it, every copy moved by 4 px, 2 px and the layer drawn in each of 30
# animation frames, as a drag of all of them moves and draws them; the mean interval between those frames.
FLOOR_DRAG = """
    const done = arguments[arguments.length - 1];
""" + STAGE_OVER_CANVAS + """
    const copies = canvas.getLayers()[0].getChildren().filter((n) => n.hasName('canvas-shape')).map((n) => n.clone());
    for (const copy of copies) layer.add(copy);
    layer.draw();
    const frames = [];
    const step = (t) => {
      frames.push(t);
      if (frames.length > 30) {
        stage.destroy();
        host.remove();
        done(frames.slice(1).reduce((sum, at, i) => sum + at - frames[i], 0) / (frames.length - 1));
        return;
      }
      for (const copy of copies) copy.position({x: copy.x() + 4, y: copy.y() + 2});
      layer.draw();
      requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
"""

# Handling time of each pointer move while a drag runs.
RECORD_MOVES = """
    const rec = window.__benchMoves = {moves: []};
    let start = 0;
    rec.capture = () => { start = performance.now(); };
    rec.bubble = () => { rec.moves.push(performance.now() - start); };
    window.addEventListener('mousemove', rec.capture, true);
    window.addEventListener('mousemove', rec.bubble, false);
    return null;
"""

COLLECT_MOVES = """
    const rec = window.__benchMoves;
    window.removeEventListener('mousemove', rec.capture, true);
    window.removeEventListener('mousemove', rec.bubble, false);
    return rec.moves;
"""


def mark(driver, timeout=300):
    """The timed span and the longest stall of the last timed action until the canvas settled, in ms."""
    found = wait_for(lambda: driver.script("const m = window.__benchMark; return m && m.settled ? m : null"), timeout,
                     "the timed action")
    return found["end"] - found["start"], found["gap"]


def marked(driver, timeout=300):
    """The whole mark of the last timed action, once the canvas settled after it."""
    return wait_for(lambda: driver.script("const m = window.__benchMark; return m && m.settled ? m : null"), timeout,
                    "the timed action")


class Bench:
    def __init__(self, driver):
        self.d = driver
        self.canvas = CanvasPage(driver)
        self.ui = FilesPage(driver)
        # {count: {action: (page part ms, floor ms, longest stall ms)}} of the save and the opens.
        self.floors = {}
        # {count: (mean frame interval of the drag of all, of the same drag in plain Konva)}, ms.
        self.drag_frames = {}
        self.frames = float("nan")

    def store(self, source, *args):
        return self.d.script("const st = window.vorpinEditor.designStore.getState();" + source, *args)

    def keys(self, *chord):
        actions = [{"type": "keyDown", "value": k} for k in chord] + [{"type": "keyUp", "value": k} for k in reversed(chord)]
        self.d.request("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]},
                       timeout=600)
        self.d.request("DELETE", "/actions")

    def timed_key(self, *chord):
        self.d.script(TIME_EVENT, "keydown")
        self.keys(*chord)
        return mark(self.d)

    def load(self, count):
        """A new design holding `count` shapes, saved once under its own name so that it can be
        opened, after the same shapes moved, saved under a name of their own."""
        self.save_new(design(count, shift=7), f"Bench {count} moved")
        self.save_new(design(count), f"Bench {count}")

    def save_new(self, shapes, name):
        count = len(shapes)
        self.canvas.open_label(LABEL_MM, LABEL_MM)
        # Seeded as a user's new, unsaved design, so that the save's end can be waited for.
        self.store("st.loadDesign(arguments[0]); st.markDesignAsChanged(); return null", shapes)
        wait_for(lambda: self.d.script("""
            return Konva.stages[0].getLayers()[0].getChildren().filter((n) => n.hasName('canvas-shape')).length""")
                 == count, 300, "the shape nodes")
        self.canvas.settle()
        self.ui.click(self.ui.header_button("Save"))
        self.ui.wait_dialog("Save New Design")
        self.ui.type_name("Save New Design", name)
        self.ui.click(self.ui.button("Save New Design", "Save"))
        self.ui.dialog_gone("Save New Design")
        wait_for(lambda: self.store("return !st.hasUnsavedChanges && !!window.designId"), 300, "the first save")

    def select(self, ids):
        self.store("st.clearSelection(); arguments[0].forEach((id) => st.selectShape(id, true)); return null", ids)

    def drag(self, lead_id):
        """Drags the selection by a press on the lead; returns the mean move handling and the drop's span and stall.
        The mean frame interval of the drag goes to self.frames."""
        lead = self.store("return st.shapes.find((s) => s.id === arguments[0])", lead_id)
        start = self.canvas.screen(lead["x"], lead["y"])
        self.d.script(RECORD_MOVES)
        self.d.script(RECORD_FRAMES, 0)
        ticks = drag_ticks(start, (start[0] + 120, start[1] + 60), steps=30)
        self.d.request("POST", "/actions", {"actions": [{"type": "pointer", "id": "mouse", "parameters": {
            "pointerType": "mouse"}, "actions": ticks}]}, timeout=600)
        self.frames = statistics.fmean(self.d.script(COLLECT_FRAMES)["frames"] or [float("nan")])
        moves = self.d.script(COLLECT_MOVES)
        self.d.script(TIME_EVENT, "mouseup")
        self.canvas.actions([{"type": "pointerUp", "button": 0}])
        self.canvas.release()
        drop = mark(self.d)
        wait_for(lambda: self.store("return st.shapes.find((s) => s.id === arguments[0]).x", lead_id) != lead["x"], 60,
                 "the drag to be written")
        return statistics.fmean(moves) if moves else float("nan"), max(moves, default=0), drop

    def save(self, count):
        """The span from the click to the answer and its stall; the page's part (click to the command
        leaving the page) and the floor go to self.floors."""
        button = self.ui.header_button("Save")
        self.d.script(TIME_SAVE, {ELEMENT_KEY: button})
        self.ui.click(button)
        found = marked(self.d)
        floor = self.d.script(FLOOR_SAVE)
        self.floors.setdefault(count, {})["save"] = (found["call"] - found["start"], floor["floor"], found["gap"])
        return found["end"] - found["start"], found["gap"]

    def open(self, count, name, action="open"):
        """The span from the click to the drawn shapes and its stall; the page's part (less the back end's
        answer) and the floor go to self.floors."""
        self.ui.click_text("//button[@aria-label='Open']", "the sidebar's Open entry")
        card = self.ui.wait_shown(f"//div[@role='dialog']//div[@role='button'][.//div[@title='{name}']]",
                                  "the design's card")
        self.d.script(TIME_OPEN, {ELEMENT_KEY: card}, count)
        self.ui.click(card)
        found = marked(self.d)
        self.ui.dialog_gone("Open Label")
        floor = self.d.request("POST", "/execute/async", {"script": FLOOR_OPEN, "args": []}, timeout=600)
        span = found["end"] - found["start"]
        answer = found["getReply"] - found["getCall"]
        self.floors.setdefault(count, {})[action] = (span - answer, floor["floor"], found["gap"])
        return span, found["gap"]

    def floor_drag_frames(self):
        """The mean frame interval of plain Konva moving and drawing copies of every shape node as a drag does."""
        return self.d.request("POST", "/execute/async", {"script": FLOOR_DRAG, "args": []}, timeout=600)

    def shape_nodes(self):
        return self.d.script("""
            return Konva.stages[0].getLayers()[0].getChildren().filter((n) => n.hasName('canvas-shape')).length""")

    def undo_added(self, count):
        """Undoes the last added copies and waits until the canvas holds `count` nodes again."""
        self.keys(CONTROL, "z")
        wait_for(lambda: self.store("return st.shapes.length") == count and self.shape_nodes() == count, 300,
                 "the copies undone")
        self.canvas.settle()

    def paste(self, count):
        """Ctrl+V of all `count` shapes copied: the span until the canvas draws the copies, and its stall."""
        self.keys(CONTROL, "a")
        self.keys(CONTROL, "c")
        wait_for(lambda: self.store("return st.clipboard.length") == count, 60, "the copied shapes")
        self.d.script(TIME_ADD, "keydown", 2 * count)
        self.keys(CONTROL, "v")
        out = mark(self.d)
        self.undo_added(count)
        return out

    def duplicate(self, count, lead_id):
        """The context menu's Duplicate on all `count` shapes selected, by a right press on the lead."""
        self.keys(CONTROL, "a")
        lead = self.store("return st.shapes.find((s) => s.id === arguments[0])", lead_id)
        # The X pointer's right click: WebDriver's own right button leaves its keyboard typing in lower case.
        self.canvas.pointer_to(*self.canvas.screen(lead["x"], lead["y"]))
        xdotool("click", "3")
        entry = self.ui.wait_shown(MENU + "//button[normalize-space()='Duplicate']", "the menu's Duplicate")
        wait_for(lambda: self.store("return st.selectedShapes.length") == count, 60, "all shapes selected")
        self.d.script(TIME_ADD, "click", 2 * count)
        self.ui.click(entry)
        out = mark(self.d)
        self.undo_added(count)
        return out

    def run(self, count):
        """The figures of one design: {action: (span ms, longest stall ms)}."""
        self.load(count)
        ids = [f"s{i}" for i in range(count)]
        lead = f"s{(count // 2) // 6 * 6}"  # a rectangle in the middle
        acting = [lead] if count == SIZES[0] else ids
        out = {"select all": self.timed_key(CONTROL, "a")}
        self.select(acting)
        out["arrow move"] = self.timed_key(RIGHT)
        out["undo"] = self.timed_key(CONTROL, "z")
        mean_move, max_move, drop = self.drag(lead)
        out["drag move"] = (mean_move, max_move)
        out["drop"] = drop
        if count != SIZES[0]:
            self.canvas.settle()
            self.drag_frames[count] = (self.frames, self.floor_drag_frames())
        self.select([lead])
        mean_move, max_move, _ = self.drag(lead)
        out["one-shape move"] = (mean_move, max_move)
        out["save"] = self.save(count)
        self.store("st.markDesignAsSaved(); return null")
        out["open"] = self.open(count, f"Bench {count}")
        out["open changed"] = self.open(count, f"Bench {count} moved", "open changed")
        out["paste"] = self.paste(count)
        out["duplicate"] = self.duplicate(count, lead)
        # The copies undone, the design is as stored: the next design's page load asks nothing.
        self.store("st.markDesignAsSaved(); return null")
        return out


def with_bench(binary, act):
    """Starts the program in a sandbox of its own, hands `act` a Bench on its ready canvas, stops the
    program and returns what `act` returned."""
    sandbox = Sandbox()
    driver = WebDriver(binary, sandbox)
    try:
        driver.start()
        bench = Bench(driver)
        bench.canvas.wait_ready()
        out = act(bench)
        driver.end()
        return out
    finally:
        driver.stop()
        sandbox.remove()


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: large_design.py PATH-TO-vorpin [SIZES...]")
    binary = sys.argv[1]
    sizes = [int(a) for a in sys.argv[2:]] or SIZES
    if sizes[0] != SIZES[0]:
        sizes = [SIZES[0]] + sizes
    def measure(bench):
        results = {}
        for count in sizes:
            began = time.monotonic()
            results[count] = bench.run(count)
            print(f"{count} shapes done in {time.monotonic() - began:.0f} s", file=sys.stderr, flush=True)
        return results, bench.floors, bench.drag_frames

    results, floors, drag_frames = with_bench(binary, measure)

    floor = results[sizes[0]]
    print(f"large designs on a {LABEL_MM} x {LABEL_MM} mm label, ms (ratio to the 20-shape floor; "
          "longest stall of the window in brackets)")
    print("floor: 20 shapes; move, undo and drag of one selected shape. Larger designs: all shapes selected.")
    header = f"{'action':<12} {'20 (floor)':>18}" + "".join(f" {f'{n} shapes':>28}" for n in sizes[1:])
    print(header)
    for action in ACTIONS:
        base, base_gap = floor[action]
        row = f"{action:<12} {base:>9.1f} [{base_gap:>6.0f}]"
        for count in sizes[1:]:
            span, gap = results[count][action]
            row += f" {span:>9.1f} x{span / base:>6.1f} [{gap:>7.0f}]"
        print(row)
    print("drag move: mean handling of one pointer move with all shapes selected (one shape on the floor); "
          "one-shape move: the same with one shape selected. Their brackets hold the longest single move.")
    print_floors(floors, sizes)
    print()
    print("frame interval while dragging all shapes, ms: the program / plain Konva moving and drawing the same nodes")
    print("(copies on a bare stage over the canvas, all moved and the layer drawn in each frame; FLOOR_DRAG) = ratio")
    for count in sizes[1:]:
        program, plain = drag_frames[count]
        print(f"{count:>6} shapes: {program:>7.1f} / {plain:>7.1f} = x{program / plain:>5.2f}")


def print_floors(floors, sizes):
    """The save's and the opens' page part beside their plain-Konva floor of the same run."""
    print()
    print("page part, ms: save from the click to the command leaving the page; open from the click to the drawn")
    print("shapes less the back end's answer. floor: plain JSON and Konva work on the same shapes (see FLOOR_SAVE")
    print("and FLOOR_OPEN). ratio: page part / floor; longest stall of the whole action in brackets.")
    print(f"{'action':<12}" + "".join(f" {f'{n} shapes: page / floor = ratio [stall]':>46}" for n in sizes))
    for action in ("save", "open", "open changed"):
        row = f"{action:<12}"
        for count in sizes:
            page, floor, gap = floors[count][action]
            row += f" {page:>10.1f} / {floor:>9.1f} = x{page / floor:>5.2f} [{gap:>7.0f}]"
        print(row)


if __name__ == "__main__":
    main()
