#!/usr/bin/env python3
"""Frame times of a drag on a label holding 200 shapes, in the real program.

    bench/canvas_drag.sh [MOVES]      (runs itself under its own Xvfb)

A 100 x 100 mm label gets 200 shapes of the six kinds the canvas draws
(lines, free geometry, rectangles, circles, polygons, tinted images) in a
grid. Through WebDriver's native pointer input, one shape and then twenty
selected shapes are dragged across the label in MOVES steps of 16 ms. The
page records, from press to release: the interval between animation frames,
the time of each draw of the layer, and the time the page spends handling
each pointer movement (from the window's capture phase to the end of its
bubble phase, which takes in Konva's drag, the snapping and the node moves).

WebKit hands the page a clock of coarse resolution (whole milliseconds),
below which single moves cannot be timed. So each drag is followed by one
batch of synthetic pointer events that drags back the same way, dispatched
by a script on the element under the pointer: a press and three moves start
the drag, then one script runs MOVES moves, each awaiting the microtasks it
queued (Konva's and the page's), and the release follows. "batch move" is
that script's time over MOVES, as the page's clock gives it (wall) and as
the web processes' main threads spent it on a CPU (/proc schedstat, in
nanoseconds; on a loaded machine this is the steadier figure). The batch
draws no frame between its moves: the drawing is the layer draw's figure.

The floor: the same drags under the same driver on a plain Konva stage laid
over the program's canvas in the same page, holding copies of the same
shape nodes (all draggable, as the program's are) and a Konva Transformer
around the dragged selection, with no program code listening. The ratios are
the program's mean pointer-move handling and batch move over the floor's,
from one run.
Software rendering under Xvfb: figures are for comparison between versions,
not for a real display."""

import os
import statistics
import sys

from window.canvas import CanvasPage, drag_ticks
from window.checks import wait_for
from window.program import Sandbox
from window.webdriver import WebDriver

from export import web_processes  # noqa: E402

DISC = ("data:image/svg+xml;base64,PHN2ZyB4bWxucz0iaHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmciIHdpZHRoPSI0MCIgaGVpZ2h0PSI0"
        "MCI+PGNpcmNsZSBjeD0iMjAiIGN5PSIyMCIgcj0iMTgiIGZpbGw9IiMyMjIiLz48L3N2Zz4=")
KINDS = ["rectangle", "circle", "polygon", "line", "geometry", "image"]


def shapes(count=200):
    """A grid of 20 x 10 shapes over a 100 x 100 mm label (378 px a side)."""
    out = []
    for i in range(count):
        kind = KINDS[i % len(KINDS)]
        shape = {"id": f"s{i}", "name": f"s{i}", "type": kind, "x": 12 + (i % 20) * 18.5, "y": 20 + (i // 20) * 36,
                 "width": 14, "height": 14, "fill": "#88ccff", "strokeWidth": 1}
        if kind == "geometry":
            shape["points"] = [0, 0, 10, 0, 10, 10, 5, 5, 0, 10]
        elif kind == "image":
            shape.update(src=DISC, stroke="#0000ff")
        elif kind == "line":
            shape["hasArrow"] = True
        out.append(shape)
    return out


RECORDER = """
    const layer = Konva.stages[arguments[0]].getLayers()[0];
    const rec = {frames: [], draws: [], moves: [], running: true};
    let drawStart = 0, moveStart = 0;
    layer.on('beforeDraw.bench', () => { drawStart = performance.now(); });
    layer.on('draw.bench', () => { rec.draws.push(performance.now() - drawStart); });
    const capture = () => { moveStart = performance.now(); };
    const bubble = () => { rec.moves.push(performance.now() - moveStart); };
    window.addEventListener('mousemove', capture, true);
    window.addEventListener('mousemove', bubble, false);
    const tick = (t) => { rec.frames.push(t); if (rec.running) requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
    rec.stop = () => {
      rec.running = false;
      layer.off('beforeDraw.bench draw.bench');
      window.removeEventListener('mousemove', capture, true);
      window.removeEventListener('mousemove', bubble, false);
    };
    window.__dragBench = rec;
    return null;
"""

COLLECT = """
    const rec = window.__dragBench; rec.stop();
    const frames = rec.frames.slice(1).map((t, i) => t - rec.frames[i]);
    return {frames, draws: rec.draws, moves: rec.moves};
"""


# A plain Konva stage over the program's canvas: copies of its shape nodes at
# the same zoom and place, and a Transformer around the selected copies.
FLOOR_UP = """
    const [selected] = arguments;
    const stage = Konva.stages[0], layer = stage.getLayers()[0];
    const box = stage.container().getBoundingClientRect();
    const host = document.createElement('div');
    host.id = '__dragFloor';
    host.style.cssText = `position:fixed;left:${box.left}px;top:${box.top}px;width:${box.width}px;`
      + `height:${box.height}px;z-index:2147483647;background:#e5e7eb`;
    document.body.append(host);
    const floor = new Konva.Stage({container: host, width: stage.width(), height: stage.height(),
                                   x: stage.x(), y: stage.y(), scaleX: stage.scaleX(), scaleY: stage.scaleY()});
    const floorLayer = new Konva.Layer();
    floor.add(floorLayer);
    const copies = new Map();
    for (const node of layer.getChildren()) {
      if (!node.hasName('canvas-shape')) continue;
      const copy = node.clone();
      floorLayer.add(copy);
      copies.set(copy.id(), copy);
    }
    floorLayer.add(new Konva.Transformer({nodes: selected.map((id) => copies.get(id))}));
    floorLayer.draw();
    return Konva.stages.indexOf(floor);
"""

FLOOR_DOWN = """
    const host = document.getElementById('__dragFloor');
    Konva.stages.find((s) => s.container() === host).destroy();
    host.remove();
    return null;
"""

FLOOR_NODE = """
    const host = document.getElementById('__dragFloor');
    const node = Konva.stages.find((s) => s.container() === host).findOne('#' + arguments[0]);
    return {x: node.x(), y: node.y()};
"""


# The batched drag: synthetic pointer events on the element under the
# pointer, in three scripts so that the timed one holds the moves alone.
BATCH_PRESS = """
    const [x0, y0] = arguments;
    const done = arguments[arguments.length - 1];
    const target = document.elementFromPoint(x0, y0);
    const fire = (type, x, y, buttons) => {
      const Kind = type.startsWith('pointer') ? PointerEvent : MouseEvent;
      target.dispatchEvent(new Kind(type, {bubbles: true, cancelable: true, composed: true, view: window,
        clientX: x, clientY: y, screenX: x, screenY: y, button: 0, buttons, pointerId: 1, pointerType: 'mouse',
        isPrimary: true}));
    };
    const step = async (x, y) => { fire('pointermove', x, y, 1); fire('mousemove', x, y, 1); await null; };
    window.__batchDrag = {fire, step};
    (async () => {
      fire('pointerdown', x0, y0, 1); fire('mousedown', x0, y0, 1);
      await null;
      for (let i = 1; i <= 3; i++) await step(x0 + 5 * i, y0);
      // Two frames, so that what the start of the drag left to do has run.
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve))));
      done(Konva.isDragging());
    })().catch((error) => done(String(error)));
"""

BATCH_MOVES = """
    const [x0, y0, dx, dy, moves] = arguments;
    const done = arguments[arguments.length - 1];
    const {step} = window.__batchDrag;
    (async () => {
      const start = performance.now();
      for (let i = 1; i <= moves; i++) await step(x0 + 15 + dx * i / moves, y0 + dy * i / moves);
      done((performance.now() - start) / moves);
    })().catch((error) => done(String(error)));
"""

BATCH_RELEASE = """
    const [x, y] = arguments;
    window.__batchDrag.fire('pointerup', x, y, 0);
    window.__batchDrag.fire('mouseup', x, y, 0);
    delete window.__batchDrag;
    return null;
"""


def main_thread_ns(pids):
    """Time the web processes' main threads (where the page's scripts run) have been on a CPU, in ns."""
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/task/{pid}/schedstat") as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError):  # a spare web process WebKit has ended
            pass
    return total


def batch_move(page, start, moves):
    """Mean wall time and main-thread CPU time of one synthetic pointer move, in ms, over a batch that drags
    back by the way of the native drag."""
    x0, y0 = start
    dx, dy = -265, -120
    pids = web_processes(page.d.app_pids[0])
    def script(source, *args):
        return page.d.request("POST", "/execute/async", {"script": source, "args": list(args)})
    if script(BATCH_PRESS, x0, y0) is not True:
        raise SystemExit("the batched drag did not start")
    before = main_thread_ns(pids)
    wall = script(BATCH_MOVES, x0, y0, dx, dy, moves)
    cpu = (main_thread_ns(pids) - before) / 1e6 / moves
    page.js(BATCH_RELEASE, x0 + 15 + dx, y0 + dy)
    if not isinstance(wall, (int, float)):
        raise SystemExit(f"the batched drag failed: {wall}")
    return wall, cpu


def summary(name, values):
    if not values:
        return f"  {name:<26} none"
    ordered = sorted(values)
    p95 = ordered[min(len(ordered) - 1, int(len(ordered) * 0.95))]
    return (f"  {name:<26} n={len(values):<4} mean {statistics.fmean(values):6.2f} ms  median "
            f"{statistics.median(values):6.2f}  p95 {p95:6.2f}  max {ordered[-1]:6.2f}")


def run_drag(page, selected, moves):
    page.js("const s = window.vorpinEditor.designStore.getState(); s.clearSelection();"
            "arguments[0].forEach((id) => s.selectShape(id, true)); return null", selected)
    lead = page.record(selected[0])
    start = page.screen(lead["x"], lead["y"])
    page.js(RECORDER, 0)
    page.actions(drag_ticks(start, (start[0] + 250, start[1] + 120), steps=moves, hold=False))
    page.release()
    figures = page.js(COLLECT)
    wait_for(lambda: page.record(selected[0])["x"] != lead["x"], 5, "the drag to be written")
    moved = page.record(selected[0])
    figures["batch"] = batch_move(page, page.screen(moved["x"], moved["y"]), moves)
    wait_for(lambda: page.record(selected[0])["x"] != moved["x"], 5, "the batched drag to be written")
    return figures


def run_floor_drag(page, selected, moves):
    """The same drag on the plain Konva floor."""
    lead = page.record(selected[0])
    start = page.screen(lead["x"], lead["y"])
    floor = page.js(FLOOR_UP, selected)
    page.js(RECORDER, floor)
    page.actions(drag_ticks(start, (start[0] + 250, start[1] + 120), steps=moves, hold=False))
    page.release()
    figures = page.js(COLLECT)
    moved = page.js(FLOOR_NODE, selected[0])
    if moved["x"] == lead["x"]:
        page.js(FLOOR_DOWN)
        raise SystemExit("the floor's drag did not move its shape")
    # The floor's node now stands where the program's record does after its drag.
    figures["batch"] = batch_move(page, page.screen(moved["x"], moved["y"]), moves)
    batched = page.js(FLOOR_NODE, selected[0])
    page.js(FLOOR_DOWN)
    if batched["x"] == moved["x"]:
        raise SystemExit("the floor's batched drag did not move its shape")
    return figures


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: canvas_drag.py PATH-TO-vorpin [MOVES]")
    binary, moves = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 150
    sandbox = Sandbox()
    driver = WebDriver(binary, sandbox)
    try:
        driver.start()
        page = CanvasPage(driver)
        page.wait_ready()
        page.open_label(100, 100)
        page.load(shapes())
        wait_for(lambda: page.js("""return Konva.stages[0].getLayers()[0].getChildren()
            .filter((n) => n.hasName('canvas-shape') && n.getClassName() === 'Group')
            .every((g) => g.getChildren().length === 2)"""), 20, "the pictures")
        v = page.view()
        print(f"canvas drag, 200 shapes on a 100 x 100 mm label, zoom {v['scale']}, {moves} pointer moves")
        for title, selected in [("one shape", ["s21"]), ("twenty shapes", [f"s{i}" for i in range(40, 60)])]:
            figures = run_drag(page, selected, moves)
            floor = run_floor_drag(page, selected, moves)
            print(f"drag of {title}:")
            print(summary("frame interval", figures["frames"]))
            print(summary("layer draw", figures["draws"]))
            print(summary("pointer move handling", figures["moves"]))
            print(summary("floor: frame interval", floor["frames"]))
            print(summary("floor: layer draw", floor["draws"]))
            print(summary("floor: pointer move", floor["moves"]))
            if figures["moves"] and floor["moves"]:
                ratio = statistics.fmean(figures["moves"]) / statistics.fmean(floor["moves"])
                print(f"  pointer move handling over the plain Konva floor: {ratio:.2f}")
            (wall, cpu), (floor_wall, floor_cpu) = figures["batch"], floor["batch"]
            print(f"  batch move, wall           {wall:6.3f} ms   floor {floor_wall:6.3f} ms   ratio {wall / floor_wall:.2f}")
            print(f"  batch move, page's CPU     {cpu:6.3f} ms   floor {floor_cpu:6.3f} ms   ratio {cpu / floor_cpu:.2f}")
        driver.end()
    finally:
        driver.stop()
        sandbox.remove()


if __name__ == "__main__":
    main()
