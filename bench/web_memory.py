#!/usr/bin/env python3
"""The web process's memory on large designs and over long use, in the real
program.

    bench/web_memory.sh [CYCLES] [--shapes N]   (runs itself under its own Xvfb)

Two figures, each read from /proc/PID/smaps_rollup of the web view's content
process (the main process is not counted):
- open: the growth of the web process's PSS when a stored design of 2,000
  shapes is opened on an empty canvas, beside the growth when the same nodes
  (Konva's own JSON of the canvas's shape nodes) are put on a plain Konva stage
  of the canvas's size and view in a fresh program's page and drawn once
  (three rounds and their medians);
- cycles: the web process's RSS and PSS over CYCLES (default 1,000) save and
  open cycles of a stored design of 300 shapes: a click on the header's Save,
  then the design's card in the Open dialog, each waited for; the ratio of the
  RSS after the last cycle to the RSS after the first 100.
Both are read after a rest of a few seconds, so that timers and the
collector's own rounds have run; WebKit gives the page no way to collect at
will. Software rendering under Xvfb: compare versions, not machines."""

import statistics
import sys
import time

from large_design import LABEL_MM, design, with_bench
from window.checks import wait_for
from window.program import web_processes

OPEN_SHAPES = 2000
CYCLE_SHAPES = 300
REST_S = 4
# Rounds of the open figure, each in a fresh program: the collector's timing makes one round vary.
OPEN_ROUNDS = 3

# The plain page: a Konva stage of the canvas's size and view over the canvas, holding the given nodes.
PLAIN_KONVA = """
    const [nodes] = arguments;
    const canvas = Konva.stages[0];
    const box = canvas.container().getBoundingClientRect();
    const holder = document.createElement('div');
    Object.assign(holder.style, {position: 'fixed', left: box.left + 'px', top: box.top + 'px', zIndex: 1000});
    document.body.appendChild(holder);
    const stage = new Konva.Stage({container: holder, width: canvas.width(), height: canvas.height(),
      scaleX: canvas.scaleX(), scaleY: canvas.scaleY(), x: canvas.x(), y: canvas.y()});
    const layer = new Konva.Layer();
    stage.add(layer);
    for (const json of nodes) layer.add(Konva.Node.create(json));
    layer.draw();
    window.__plainStage = stage;
    return layer.getChildren().length;
"""

SHAPE_NODES_JSON = """
    return Konva.stages[0].getLayers()[0].getChildren().filter((n) => n.hasName('canvas-shape'))
      .map((n) => n.toJSON());
"""


def rollup_kb(pid):
    """{field: kB} of the process's smaps_rollup (Rss, Pss, ...)."""
    out = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3 and parts[2] == "kB":
                out[parts[0].rstrip(":")] = int(parts[1])
    return out


def web_process(bench):
    """The content process of the main window's page: the web process with the largest RSS (one that ends
    while they are read, as a spare process WebKit let go can, is left out)."""
    sizes = {}
    for pid in web_processes(bench.d.app_pids):
        try:
            sizes[pid] = rollup_kb(pid)["Rss"]
        except OSError:
            continue
    if not sizes:
        sys.exit("no web process found below the program")
    return max(sizes, key=sizes.get)


def rested(pid):
    time.sleep(REST_S)
    return rollup_kb(pid)


def open_growth(bench, count):
    """Stores a design of `count` shapes, starts over on an empty canvas and opens it: the PSS growth in kB
    and the JSON of the canvas's shape nodes."""
    bench.save_new(design(count), f"Memory {count}")
    bench.canvas.open_label(LABEL_MM, LABEL_MM)
    bench.canvas.settle()
    pid = web_process(bench)
    before = rested(pid)["Pss"]
    open_stored(bench, count, f"Memory {count}")
    bench.canvas.settle()
    after = rested(pid)["Pss"]
    return after - before, bench.d.script(SHAPE_NODES_JSON)


def plain_growth(bench, nodes):
    """The PSS growth in kB of a plain Konva stage of the nodes over an empty canvas."""
    bench.canvas.open_label(LABEL_MM, LABEL_MM)
    bench.canvas.settle()
    pid = web_process(bench)
    before = rested(pid)["Pss"]
    held = bench.d.script(PLAIN_KONVA, nodes)
    if held != len(nodes):
        sys.exit(f"the plain stage holds {held} of {len(nodes)} nodes")
    after = rested(pid)["Pss"]
    return after - before


def open_stored(bench, count, name):
    """A click on the design's card in the Open dialog, waited for: the open is over when the dialog closes,
    which the page does once the design is the open document. Nothing of the benchmark's own is put into the
    page: the timing and floor scripts of large_design.py leave garbage of their own in it, which would be
    measured as the program's (the floor a stage of cloned nodes; the timing's frame loop, running through
    the open, has each open's garbage outlive the young collections, about 0.6 MB an open)."""
    loads = bench.store("return st.loadCount")
    bench.ui.click_text("//button[@aria-label='Open']", "the sidebar's Open entry")
    bench.ui.click_text(f"//div[@role='dialog']//div[@role='button'][.//div[@title='{name}']]", "the design's card")
    bench.ui.dialog_gone("Open Label")
    opened = bench.store("return [st.loadCount, st.shapes.length]")
    if opened != [loads + 1, count]:
        sys.exit(f"the open left the document at load {opened[0]} with {opened[1]} shapes")


def save_open(bench, count, name):
    """One cycle: Save on the stored design, then its card in the Open dialog, each waited for."""
    bench.store("st.markDesignAsChanged(); return null")
    bench.ui.click(bench.ui.header_button("Save"))
    wait_for(lambda: bench.store("return !st.hasUnsavedChanges"), 120, "the save")
    open_stored(bench, count, name)


def cycles(bench, count, total):
    """The web process's memory over `total` save and open cycles: [(cycle, Rss kB, Pss kB)]."""
    name = f"Cycles {count}"
    bench.save_new(design(count), name)
    pid = web_process(bench)
    marks = sorted({1, 10, 100, total} | set(range(100, total + 1, 100)))
    out = []
    began = time.monotonic()
    for cycle in range(1, total + 1):
        save_open(bench, count, name)
        if cycle in marks:
            memory = rested(pid)
            out.append((cycle, memory["Rss"], memory["Pss"]))
            print(f"cycle {cycle}: RSS {memory['Rss'] / 1024:.1f} MB, PSS {memory['Pss'] / 1024:.1f} MB "
                  f"({time.monotonic() - began:.0f} s)", file=sys.stderr, flush=True)
    return out


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit("usage: web_memory.py PATH-TO-vorpin [CYCLES] [--shapes N]")
    binary = args.pop(0)
    shapes = OPEN_SHAPES
    if "--shapes" in args:
        at = args.index("--shapes")
        shapes = int(args[at + 1])
        del args[at:at + 2]
    total = int(args[0]) if args else 1000

    rounds = []
    for _ in range(OPEN_ROUNDS):
        growth, nodes = with_bench(binary, lambda bench: open_growth(bench, shapes))
        rounds.append((growth, with_bench(binary, lambda bench: plain_growth(bench, nodes))))
    print(f"web process PSS growth on opening {shapes} shapes, MB (plain Konva: the same nodes on a bare stage;")
    print(f"each in a fresh program, {OPEN_ROUNDS} rounds, medians last)")
    print(f"{'program':>10} {'plain Konva':>12} {'ratio':>8}")
    for growth, plain in rounds + [(statistics.median(g for g, _ in rounds), statistics.median(p for _, p in rounds))]:
        print(f"{growth / 1024:>10.1f} {plain / 1024:>12.1f} {growth / plain if plain else float('nan'):>7.2f}x")

    if total > 0:
        rows = with_bench(binary, lambda bench: cycles(bench, CYCLE_SHAPES, total))
        print()
        print(f"web process memory over save and open cycles of a {CYCLE_SHAPES}-shape design, MB")
        print(f"{'cycle':>6} {'RSS':>8} {'PSS':>8}")
        for cycle, rss, pss in rows:
            print(f"{cycle:>6} {rss / 1024:>8.1f} {pss / 1024:>8.1f}")
        at_100 = next((rss for cycle, rss, _ in rows if cycle == 100), None)
        if at_100 and rows[-1][0] > 100:
            print(f"RSS after {rows[-1][0]} cycles / after 100: {rows[-1][1] / at_100:.3f}")


if __name__ == "__main__":
    main()
