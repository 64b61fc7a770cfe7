#!/usr/bin/env python3
"""Time from the print dialog's Print click to the job's last byte at the
capture listener, in the real program, for ZPL jobs on the raw test queue.

    bench/print_dialog.sh [REPEATS]   (starts a scheduler and an X server of its own)

Labels of 50 x 30 and 100 x 150 mm holding a grid of filled shapes, at 203
and 300 dpi. Per case, the median of REPEATS prints of:
- render: drawing the label picture in the page (the stage at the printer's
  resolution on white, as a PNG data URL), which the dialog does for its
  preview before the click;
- bridge: the round trip of the same payload through the bridge to the back
  end's argument reader and back (a payload the reader refuses, so no job);
- click: from the click to the command leaving the page;
- back end: the print command's round trip less the bridge (the job built
  and handed to the scheduler);
- answer: from the click to the command's answer in the page;
- last byte: from the click to the job's last byte at the listener, which
  may come before the answer reaches the page.
Software rendering under Xvfb: figures are for comparison between versions."""

import os
import statistics
import sys

from window.canvas import CanvasPage
from window.checks import wait_for
from window.print_dialog import PrintDialogPage
from window.program import Sandbox
from window.webdriver import ELEMENT, WebDriver

CASES = [(50, 30, 203), (50, 30, 300), (100, 150, 203), (100, 150, 300)]
PX_PER_MM = 3.779528

HOOK = """
    // Click, command and answer times of the next print.
    const [button] = arguments;
    const times = window.__printTimes = {};
    button.addEventListener('click', () => { times.click = Date.now(); }, {capture: true, once: true});
    const onCall = (event) => {
      const call = JSON.parse(event.detail);
      if (call.cmd !== 'print_label_protocol') return;
      times.id = call.id; times.call = Date.now();
      window.removeEventListener('vorpin:call', onCall);
    };
    const onReply = (event) => {
      const reply = JSON.parse(event.detail);
      if (reply.id !== times.id) return;
      times.reply = Date.now(); times.ok = reply.ok;
      window.removeEventListener('vorpin:reply', onReply);
    };
    window.addEventListener('vorpin:call', onCall);
    window.addEventListener('vorpin:reply', onReply);
    return null;
"""

RENDER = """
    const [dpi] = arguments;
    const {designStore, renderLabelPicture} = window.vorpinEditor;
    const st = designStore.getState();
    const start = performance.now();
    renderLabelPicture({width: st.canvasSizePixels.width, height: st.canvasSizePixels.height, pixelRatio: dpi / 96,
                        shapeIds: new Set(st.shapes.map((s) => s.id)), ground: 'white'}).toDataURL('image/png');
    return performance.now() - start;
"""

# A round trip of a payload the argument reader refuses (copies must be whole).
BRIDGE = """
    const [payload, done] = arguments;
    const id = 2000000 + Math.floor(Math.random() * 1000000);
    const start = performance.now();
    window.addEventListener('vorpin:reply', function onReply(event) {
      const reply = JSON.parse(event.detail);
      if (reply.id !== id) return;
      window.removeEventListener('vorpin:reply', onReply);
      done({ms: performance.now() - start, ok: reply.ok});
    });
    window.dispatchEvent(new CustomEvent('vorpin:call', {detail: JSON.stringify({id, cmd: 'print_label_protocol',
                                                                                args: {payload}})}));
"""


def grid(width_mm, height_mm):
    """Filled rectangles, circles and polygons every 8 mm."""
    out, step = [], 8 * PX_PER_MM
    kinds = ["rectangle", "circle", "polygon"]
    for row in range(int(height_mm // 8)):
        for col in range(int(width_mm // 8)):
            i = len(out)
            out.append({"id": f"s{i}", "type": kinds[i % 3], "x": step * (col + 0.5), "y": step * (row + 0.5),
                        "width": step * 0.7, "height": step * 0.6, "fill": "#000000", "strokeWidth": 1,
                        "rotation": (i * 7) % 90})
    return out


def read_env(path):
    with open(path) as f:
        return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)


def main():
    binary, env_file, repeats = sys.argv[1], sys.argv[2], int(sys.argv[3])
    env = read_env(env_file)
    sandbox = Sandbox()
    client = os.path.join(sandbox.root, "cups-client")
    os.makedirs(client)
    driver = WebDriver(binary, sandbox, CUPS_SERVER=env["CUPS_SERVER"], CUPS_SERVERROOT=client)
    capture = env["VORPIN_CUPS_RAW_CAPTURE"]
    rows = []
    try:
        driver.start()
        canvas = CanvasPage(driver)
        canvas.wait_ready()
        ui = PrintDialogPage(driver)
        for width_mm, height_mm, dpi in CASES:
            canvas.open_label(width_mm, height_mm)
            shapes = grid(width_mm, height_mm)
            canvas.load(shapes)
            size = (int(width_mm * PX_PER_MM * dpi / 96), int(height_mm * PX_PER_MM * dpi / 96))
            figures = {key: [] for key in ("render", "click", "bridge", "backend", "answer", "last")}
            job_bytes = 0
            for _ in range(repeats):
                ui.open()
                ui.choose("Printer", env["VORPIN_CUPS_RAW_QUEUE"])
                ui.choose("Print Protocol", "ZPL Protocol")
                ui.choose("DPI", str(dpi))
                picture = ui.preview(size)
                figures["render"].append(driver.script(RENDER, dpi))
                payload = {"printerName": "x", "imageData": "data:image/png;base64," +
                           __import__("base64").b64encode(picture).decode(), "width": width_mm,
                           "height": height_mm, "offsetX": 0, "offsetY": 0, "copies": 1.5, "dpi": dpi,
                           "protocol": "ZPL", "rotate90": False, "printDepth": 12}
                bridge = driver.request("POST", "/execute/async", {"script": BRIDGE, "args": [payload]})
                figures["bridge"].append(bridge["ms"])
                before = set(os.listdir(capture))
                button = ui.print_button()
                driver.script(HOOK, {ELEMENT: button})
                ui.click(button)
                new = wait_for(lambda: [n for n in os.listdir(capture) if n not in before and n.endswith(".bin")], 60,
                               "the job at the listener")
                path = os.path.join(capture, new[0])
                last_byte = os.stat(path).st_mtime * 1000
                job_bytes = os.path.getsize(path)
                times = wait_for(lambda: driver.script("return window.__printTimes.reply ? window.__printTimes : null"),
                                 30, "the print's answer")
                if not times["ok"]:
                    raise SystemExit("the print failed")
                figures["click"].append(times["call"] - times["click"])
                figures["backend"].append(times["reply"] - times["call"] - bridge["ms"])
                figures["answer"].append(times["reply"] - times["click"])
                figures["last"].append(last_byte - times["click"])
                wait_for(lambda: not ui.is_open(), 10, "the dialog to close")
            rows.append((f"{width_mm} x {height_mm} mm", dpi, f"{size[0]} x {size[1]}", len(shapes), job_bytes,
                         {k: statistics.median(v) for k, v in figures.items()}))
        driver.end()
    finally:
        driver.stop()
        sandbox.remove()
    print(f"print dialog, ZPL to the raw test queue, median of {repeats} (ms)")
    print(f"{'label':>16} {'dpi':>4} {'picture':>11} {'shapes':>6} {'job bytes':>10} "
          f"{'render':>7} {'click':>6} {'bridge':>7} {'backend':>8} {'answer':>7} {'last byte':>9}")
    for label, dpi, picture, count, job_bytes, f in rows:
        print(f"{label:>16} {dpi:>4} {picture:>11} {count:>6} {job_bytes:>10} {f['render']:>7.1f} {f['click']:>6.1f} "
              f"{f['bridge']:>7.1f} {f['backend']:>8.1f} {f['answer']:>7.1f} {f['last']:>9.1f}")


if __name__ == "__main__":
    main()
