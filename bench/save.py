#!/usr/bin/env python3
"""Time from a Save click to the stored row, in the real program, for a
design of 200 shapes with its thumbnail.

    bench/save.sh [REPEATS]   (starts an X server of its own)

Labels of 50 x 30 and 100 x 150 mm holding 200 shapes (rectangles, circles,
polygons, lines and texts). Per case, the median of REPEATS saves of:
- first save: from the Save click in the name dialog of a new design to the
  answer of save_label (the row inserted);
- update: from the header's Save click on the stored design to the answer of
  update_label (the row rewritten), split into
  - page: from the click to the command leaving the page (stage tree,
    description and the 200 px thumbnail),
  - thumbnail: the thumbnail's drawing alone, timed apart,
  - back end: from the command leaving the page to its answer.
Software rendering under Xvfb: figures are for comparison between versions."""

import statistics
import sys

from window.canvas import CanvasPage
from window.checks import wait_for
from window.files import FilesPage
from window.program import Sandbox
from window.webdriver import ELEMENT, WebDriver

CASES = [(50, 30), (100, 150)]
SHAPE_COUNT = 200
PX_PER_MM = 3.779528

HOOK = """
    // Click, command and answer times of the next save.
    const [button] = arguments;
    const times = window.__saveTimes = {};
    button.addEventListener('click', () => { times.click = performance.now(); }, {capture: true, once: true});
    const onCall = (event) => {
      const call = JSON.parse(event.detail);
      if (call.cmd !== 'save_label' && call.cmd !== 'update_label') return;
      times.id = call.id; times.call = performance.now(); times.bytes = event.detail.length;
      window.removeEventListener('vorpin:call', onCall);
    };
    const onReply = (event) => {
      const reply = JSON.parse(event.detail);
      if (reply.id !== times.id) return;
      times.reply = performance.now(); times.ok = reply.ok; times.text = reply.text;
      window.removeEventListener('vorpin:reply', onReply);
    };
    window.addEventListener('vorpin:call', onCall);
    window.addEventListener('vorpin:reply', onReply);
    return null;
"""

THUMBNAIL = """
    const {designStore, renderLabelPicture} = window.vorpinEditor;
    const st = designStore.getState();
    const width = Math.max(1, st.canvasSizePixels.width), height = Math.max(1, st.canvasSizePixels.height);
    const start = performance.now();
    renderLabelPicture({width, height, pixelRatio: 200 / width, shapeIds: new Set(st.shapes.map((s) => s.id)),
                        ground: 'none'}).toDataURL('image/png');
    return performance.now() - start;
"""


def design(width_mm, height_mm):
    """SHAPE_COUNT shapes of five kinds spread over the label."""
    kinds = ["rectangle", "circle", "polygon", "line", "text"]
    columns = 20
    step_x = width_mm * PX_PER_MM / columns
    step_y = height_mm * PX_PER_MM / (SHAPE_COUNT // columns)
    out = []
    for i in range(SHAPE_COUNT):
        kind = kinds[i % len(kinds)]
        shape = {"id": f"s{i}", "type": kind, "x": step_x * (i % columns + 0.5), "y": step_y * (i // columns + 0.5),
                 "width": step_x * 0.8, "height": step_y * 0.7, "fill": "#000000", "stroke": "#000000",
                 "strokeWidth": 1, "rotation": (i * 7) % 90}
        if kind == "text":
            shape["text"] = f"Item {i}"
        out.append(shape)
    return out


def timed_click(driver, ui, button):
    driver.script(HOOK, {ELEMENT: button})
    ui.click(button)
    times = wait_for(lambda: driver.script("return window.__saveTimes.reply ? window.__saveTimes : null"), 60,
                     "the save's answer")
    if not times["ok"]:
        raise SystemExit(f"the save failed: {times['text']}")
    return times


def main():
    binary, repeats = sys.argv[1], int(sys.argv[2])
    sandbox = Sandbox()
    driver = WebDriver(binary, sandbox)
    rows = []
    try:
        driver.start()
        canvas = CanvasPage(driver)
        canvas.wait_ready()
        ui = FilesPage(driver)
        for width_mm, height_mm in CASES:
            figures = {key: [] for key in ("first", "update", "page", "thumbnail", "backend")}
            size = 0
            for _ in range(repeats):
                canvas.open_label(width_mm, height_mm)  # a new design again
                canvas.load(design(width_mm, height_mm))
                ui.click(ui.header_button("Save"))
                ui.wait_dialog("Save New Design")
                times = timed_click(driver, ui, ui.button("Save New Design", "Save"))
                figures["first"].append(times["reply"] - times["click"])
                times = timed_click(driver, ui, ui.header_button("Save"))
                figures["update"].append(times["reply"] - times["click"])
                figures["page"].append(times["call"] - times["click"])
                figures["backend"].append(times["reply"] - times["call"])
                figures["thumbnail"].append(driver.script(THUMBNAIL))
                size = times["bytes"]
            rows.append((f"{width_mm} x {height_mm} mm", size, {k: statistics.median(v) for k, v in figures.items()}))
        driver.end()
    finally:
        driver.stop()
        sandbox.remove()
    print(f"saving a design of {SHAPE_COUNT} shapes with its thumbnail, median of {repeats} (ms)")
    print(f"{'label':>14} {'call bytes':>10} {'first save':>10} {'update':>7} {'page':>6} {'thumbnail':>9} "
          f"{'back end':>8}")
    for label, size, f in rows:
        print(f"{label:>14} {size:>10} {f['first']:>10.1f} {f['update']:>7.1f} {f['page']:>6.1f} "
              f"{f['thumbnail']:>9.1f} {f['backend']:>8.1f}")


if __name__ == "__main__":
    main()
