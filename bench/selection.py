#!/usr/bin/env python3
"""What changing the selection costs on designs of 2,000 and 10,000 shapes,
in the real program (the designs of bench/large_design.py).

    bench/selection.sh [SIZES...]      (runs itself under its own Xvfb)

- select all: Ctrl+A with nothing selected;
- clear: Escape with every shape selected;
- press: a press on a shape with nothing selected, then a pointer move of
  1 px (no drag starts).
For each: "handled" runs from the event's capture on the window to the end
of its bubble phase (the store, React's render and its effects run in it),
"to frame" to the end of the first animation frame after it (the draw of
the layer), "stall" is the longest gap between animation frames; for the
press, "to move" runs to the end of the handling of the move after it
(a move asks for the hit graph, drawn anew after a draw of the layer).
Medians of 3 rounds, in ms. Software rendering under Xvfb: compare
versions, not machines."""

import statistics
import sys

from large_design import HEARTBEAT, LABEL_MM, design, with_bench
from window.canvas import move
from window.checks import wait_for
from window.keys import CONTROL

ESCAPE = "\ue00c"
ROUNDS = 3

# Times one input event (a key other than a modifier, or a press): its handling, the frame after it and,
# for a press, the handling of the first pointer move after it.
TIME_EVENT = HEARTBEAT + """
    const [eventName, withMove] = arguments;
    const counts = (event) => !['Control', 'Shift', 'Alt', 'Meta'].includes(event.key);
    const finish = () => {
      if (mark.framed && (!withMove || mark.moved)) mark.end = Math.max(mark.framed, mark.moved || 0);
    };
    const onCapture = (event) => {
      if (!counts(event)) return;
      removeEventListener(eventName, onCapture, true);
      mark.start = performance.now();
      setTimeout(() => requestAnimationFrame(() => setTimeout(() => { mark.framed = performance.now(); finish(); })));
    };
    const onBubble = (event) => {
      if (!counts(event)) return;
      removeEventListener(eventName, onBubble, false);
      mark.handled = performance.now();
    };
    const onMove = () => {
      if (!mark.handled || mark.moved) return;
      removeEventListener('mousemove', onMove, false);
      mark.moved = performance.now();
      finish();
    };
    addEventListener(eventName, onCapture, true);
    addEventListener(eventName, onBubble, false);
    if (withMove) addEventListener('mousemove', onMove, false);
    return null;
"""


def timed(bench, event, act, with_move=False):
    bench.canvas.settle()
    bench.d.script(TIME_EVENT, event, with_move)
    act()
    m = wait_for(lambda: bench.d.script("const m = window.__benchMark; return m && m.end ? m : null"), 300,
                 f"the timed {event}")
    out = {"handled": m["handled"] - m["start"], "to frame": m["framed"] - m["start"], "stall": m["gap"]}
    if with_move:
        out["to move"] = m["moved"] - m["start"]
    return out


def press(bench, shape_id):
    record = bench.store("return st.shapes.find((s) => s.id === arguments[0])", shape_id)
    x, y = bench.canvas.screen(record["x"], record["y"])
    bench.canvas.actions([move(x, y)])
    figures = timed(bench, "mousedown", lambda: bench.canvas.actions([{"type": "pointerDown", "button": 0},
                                                                      move(x + 1, y)]), with_move=True)
    bench.canvas.actions([{"type": "pointerUp", "button": 0}])
    bench.canvas.release()
    wait_for(lambda: bench.store("return st.selectedShapes") == [shape_id], 60, "the pressed shape selected")
    return figures


def run(bench, count):
    bench.canvas.open_label(LABEL_MM, LABEL_MM)
    bench.store("st.loadDesign(arguments[0]); return null", design(count))
    wait_for(lambda: bench.d.script("""
        return Konva.stages[0].getLayers()[0].getChildren().filter((n) => n.hasName('canvas-shape')).length""")
             == count, 300, "the shape nodes")
    lead = f"s{(count // 2) // 6 * 6}"
    rounds = []
    for _ in range(ROUNDS):
        figures = {"select all": timed(bench, "keydown", lambda: bench.keys(CONTROL, "a")),
                   "clear": timed(bench, "keydown", lambda: bench.keys(ESCAPE))}
        figures["press"] = press(bench, lead)
        bench.store("st.clearSelection(); return null")
        rounds.append(figures)
    return {action: {key: statistics.median(r[action][key] for r in rounds) for key in rounds[0][action]}
            for action in rounds[0]}


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: selection.py PATH-TO-vorpin [SIZES...]")
    sizes = [int(a) for a in sys.argv[2:]] or [2000, 10000]
    results = with_bench(sys.argv[1], lambda bench: {count: run(bench, count) for count in sizes})
    print(f"selection changes on a {LABEL_MM} x {LABEL_MM} mm label, ms (medians of {ROUNDS} rounds)")
    print(f"{'shapes':>7} {'action':<11} {'handled':>8} {'to frame':>9} {'to move':>8} {'stall':>7}")
    for count in sizes:
        for action, f in results[count].items():
            to_move = f"{f['to move']:>8.0f}" if "to move" in f else f"{'':>8}"
            print(f"{count:>7} {action:<11} {f['handled']:>8.0f} {f['to frame']:>9.0f} {to_move} {f['stall']:>7.0f}")


if __name__ == "__main__":
    main()
