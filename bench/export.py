#!/usr/bin/env python3
"""PNG and PDF export in the real program, and the hand-over of a file's
bytes to the back end.

    bench/export.sh [REPEATS] [PROGRAM]   (starts an X server of its own)

Labels of 50 x 30, 100 x 150 and 200 x 200 mm, each holding three texts, a
Code 128, a QR code and 200 small boxes, exported through the header's Export
button at 300 and 600 dpi, PNG and PDF in turn. Per case, the median of
REPEATS exports of:
- time: the page's work from the Export click to its save-dialog call
  (drawing, encoding, building the PDF), plus the time from the dialog's
  answer to the file write's answer (the bytes handed over and written);
  the native dialog itself is not counted;
- size: the file written;
- web peak: how far the web process's peak resident memory rose above its
  resident size before the export (its high-water mark reset before each
  one), and that rise over the picture's RGBA size;
and the ratios PDF / PNG of time and size. Last, the time to hand 10 MB of
bytes to the back end, alone and with the file written: posted as they are,
and as base64 inside the bridge's JSON for comparison.
Software rendering under Xvfb: figures are for comparison between versions."""

import os
import statistics
import subprocess
import sys
import tempfile

from window.canvas import CanvasPage
from window.checks import wait_for
from window.files import FilesPage, answer_native_dialog
from window.program import Sandbox
from window.webdriver import WebDriver

CASES = [(50, 30), (100, 150), (200, 200)]
DPIS = [300, 600]
PX_PER_MM = 96 / 25.4
EXPORT = "Export Design"

HOOK = """
    // The click, the save dialog's call and answer, and the file write's call and answer.
    const [button] = arguments;
    const t = window.__exportTimes = {};
    button.addEventListener('click', () => { t.click = performance.now(); }, {capture: true, once: true});
    const ids = {};
    const onCall = (event) => {
      const call = JSON.parse(event.detail);
      if (call.cmd === 'plugin:dialog|save') { ids.dialog = call.id; t.dialog = performance.now(); }
      if (call.cmd === 'plugin:fs|write_file') { ids.write = call.id; t.write = performance.now(); }
    };
    const onReply = (event) => {
      const reply = JSON.parse(event.detail);
      if (reply.id === ids.dialog) t.picked = performance.now();
      if (reply.id === ids.write) { t.written = performance.now(); t.ok = reply.ok; t.text = reply.text; }
    };
    window.addEventListener('vorpin:call', onCall);
    window.addEventListener('vorpin:reply', onReply);
    // Writes posted to the page's origin.
    if (!window.__pageFetch) window.__pageFetch = window.fetch;
    window.fetch = async (input, init) => {
      const posted = String(input).includes('/.vorpin/call');
      if (posted) t.write = performance.now();
      const response = await window.__pageFetch(input, init);
      if (posted) { t.ok = response.ok; t.text = await response.clone().text(); t.written = performance.now(); }
      return response;
    };
    return null;
"""

HAND_OVER = """
    // Hands `size` bytes to the back end, posted or as base64: to write_file
    // for the picked path, or to a command that only answers (the hand-over
    // alone, without the disk); ms.
    const [path, size, posted, write, done] = arguments;
    const cmd = write ? 'plugin:fs|write_file' : 'get_platform_info';
    const bytes = new Uint8Array(size);
    for (let i = 0; i < size; i += 4096) bytes[i] = i & 255;
    const start = performance.now();
    const finish = (ok, text) => done({ms: performance.now() - start, ok, text});
    if (posted) {
      const query = 'cmd=' + encodeURIComponent(cmd) + '&args=' + encodeURIComponent(JSON.stringify(write ? {path} : {}));
      (window.__pageFetch || fetch)('/.vorpin/call?' + query, {method: 'POST', body: bytes})
        .then(async (r) => finish(r.ok, await r.text()), (e) => finish(false, String(e)));
      return;
    }
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    const id = 900000 + Math.floor(Math.random() * 1000);
    const onReply = (event) => {
      const reply = JSON.parse(event.detail);
      if (reply.id !== id) return;
      window.removeEventListener('vorpin:reply', onReply);
      finish(reply.ok, reply.text);
    };
    window.addEventListener('vorpin:reply', onReply);
    window.dispatchEvent(new CustomEvent('vorpin:call',
      {detail: JSON.stringify({id, cmd, args: write ? {path, data: btoa(binary)} : {data: btoa(binary)}})}));
"""


def design(width_mm, height_mm):
    """Three texts, a Code 128, a QR code and 200 small boxes over the label."""
    w, h = width_mm * PX_PER_MM, height_mm * PX_PER_MM
    shapes = [{"id": f"t{i}", "type": "text", "x": w * 0.05, "y": h * (0.05 + 0.1 * i), "width": w * 0.6,
               "height": h * 0.08, "text": f"Line {i} of the label", "fontSize": max(8, h * 0.05), "fill": "#000000"}
              for i in range(3)]
    shapes.append({"id": "bar", "type": "barcode", "format": "CODE128", "text": "VORPIN-12345", "x": w * 0.05,
                   "y": h * 0.4, "width": w * 0.5, "height": h * 0.15, "stroke": "#000000"})
    shapes.append({"id": "qr", "type": "qrcode", "text": "https://example.com/label/12345", "level": "M",
                   "x": w * 0.65, "y": h * 0.4, "width": min(w, h) * 0.3, "height": min(w, h) * 0.3,
                   "stroke": "#000000"})
    columns = 20
    for i in range(200):
        shapes.append({"id": f"b{i}", "type": "rectangle", "x": w * (0.02 + 0.048 * (i % columns)),
                       "y": h * (0.75 + 0.022 * (i // columns)), "width": w * 0.03, "height": h * 0.015,
                       "fill": "#000000"})
    return shapes


def web_processes(root_pid):
    """The pids of the WebKit web processes below the program."""
    out = subprocess.run(["ps", "-e", "-o", "pid=,ppid=,comm="], capture_output=True, text=True).stdout.split("\n")
    children, names = {}, {}
    for line in out:
        parts = line.split(None, 2)
        if len(parts) == 3:
            children.setdefault(int(parts[1]), []).append(int(parts[0]))
            names[int(parts[0])] = parts[2]
    found, todo = [], [root_pid]
    while todo:
        pid = todo.pop()
        for child in children.get(pid, []):
            todo.append(child)
            if names.get(child, "").startswith("WebKitWebProces"):
                found.append(child)
    return found


def reset_peaks(pids):
    for pid in pids:
        try:
            with open(f"/proc/{pid}/clear_refs", "w") as f:
                f.write("5")
        except FileNotFoundError:  # a spare web process WebKit has ended
            pass


def status_mib(pids, field):
    """The largest value of a /proc status field (kB) over the processes, in MiB."""
    best = 0
    for pid in pids:
        try:
            lines = open(f"/proc/{pid}/status").readlines()
        except FileNotFoundError:  # a spare web process WebKit has ended
            continue
        for line in lines:
            if line.startswith(field + ":"):
                best = max(best, int(line.split()[1]))
    return best / 1024


def choose(ui, choices):
    for choice in choices:
        button = ui.wait_shown(f"//div[@role='dialog']//button[.//span[normalize-space()='{choice}']]", choice)
        ui.click(button)
        wait_for(lambda: ui.prop(button, "ariaPressed") == "true", 10, f"{choice} chosen")


def timed_export(driver, ui, card, dpi, path):
    # Looked up per export: WebKit may end a web process and start another.
    pids = [pid for app in driver.app_pids for pid in web_processes(app)]
    ui.click(ui.header_button("Export"))
    ui.wait_dialog(EXPORT)
    choose(ui, [card, f"{dpi} DPI"])
    button = ui.button(EXPORT, "Export")
    driver.script(HOOK, {"element-6066-11e4-a52e-4f735466cecf": button})
    reset_peaks(pids)
    resident = status_mib(pids, "VmRSS")
    ui.click(button)
    answer_native_dialog(path)
    t = wait_for(lambda: driver.script("return window.__exportTimes.written ? window.__exportTimes : null"), 300,
                 "the export's write")
    if not t["ok"]:
        raise SystemExit(f"the export failed: {t['text']}")
    ui.dialog_gone(EXPORT)
    return ((t["dialog"] - t["click"]) + (t["written"] - t["picked"]), status_mib(pids, "VmHWM") - resident,
            os.path.getsize(path))


def main():
    binary, repeats = sys.argv[1], int(sys.argv[2])
    sandbox = Sandbox()
    driver = WebDriver(binary, sandbox)
    out = tempfile.mkdtemp(prefix="vorpin-export-bench-")
    rows, hand_over = [], {}
    try:
        driver.start()
        canvas = CanvasPage(driver)
        canvas.wait_ready()
        ui = FilesPage(driver)
        for width_mm, height_mm in CASES:
            canvas.open_label(width_mm, height_mm)
            canvas.load(design(width_mm, height_mm))
            for dpi in DPIS:
                # PNG and PDF exports take turns, so that the machine's load, as it changes, weighs on both.
                runs = {"png": [], "pdf": []}
                for i in range(repeats):
                    for card, ext in (("PNG Image", "png"), ("PDF Document", "pdf")):
                        path = os.path.join(out, f"label-{width_mm}x{height_mm}-{dpi}-{i}.{ext}")
                        runs[ext].append(timed_export(driver, ui, card, dpi, path))
                figures = {ext: tuple(statistics.median(r[k] for r in runs[ext]) for k in range(3)) for ext in runs}
                pixels = round(width_mm * PX_PER_MM * dpi / 96) * round(height_mm * PX_PER_MM * dpi / 96)
                rows.append((f"{width_mm} x {height_mm} mm", dpi, pixels, figures))
        # The hand-over of 10 MB to a picked path, both ways.
        path = os.path.join(out, "hand-over.bin")
        ui.click(ui.header_button("Export"))
        ui.wait_dialog(EXPORT)
        choose(ui, ["JSON Data"])
        ui.click(ui.button(EXPORT, "Export"))
        answer_native_dialog(path)
        ui.dialog_gone(EXPORT)
        for posted in (True, False):
            for write in (False, True):
                runs = []
                for _ in range(repeats):
                    r = driver.request("POST", "/execute/async",
                                       {"script": HAND_OVER, "args": [path, 10 * 1000 * 1000, posted, write]},
                                       timeout=300)
                    if not r["ok"]:
                        raise SystemExit(f"the hand-over failed: {r['text']}")
                    runs.append(r["ms"])
                hand_over[posted, write] = statistics.median(runs)
        driver.end()
    finally:
        driver.stop()
        sandbox.remove()
    print(f"export through the Export button, median of {repeats}; time without the native dialog (ms), "
          "file size (KiB), web process peak rise (MiB, and over the RGBA picture's size)")
    print(f"{'label':>14} {'dpi':>4} {'picture MiB':>11} | {'PNG ms':>8} {'KiB':>7} {'peak':>6} | "
          f"{'PDF ms':>8} {'KiB':>7} {'peak':>6} {'x pic':>5} | {'PDF/PNG time':>12} {'size':>5}")
    for label, dpi, pixels, f in rows:
        picture = pixels * 4 / 2**20
        png, pdf = f["png"], f["pdf"]
        print(f"{label:>14} {dpi:>4} {picture:>11.1f} | {png[0]:>8.0f} {png[2] / 1024:>7.0f} {png[1]:>6.0f} | "
              f"{pdf[0]:>8.0f} {pdf[2] / 1024:>7.0f} {pdf[1]:>6.0f} {pdf[1] / picture:>5.1f} | "
              f"{pdf[0] / png[0]:>12.2f} {pdf[2] / png[2]:>5.2f}")
    print("10 MB handed to the back end (ms): posted as bytes / as base64 in the bridge's JSON (ratio)")
    for write, what in ((False, "handed over alone"), (True, "handed over and written")):
        posted, bridged = hand_over[True, write], hand_over[False, write]
        print(f"{what:>24}: {posted:>7.0f} / {bridged:>7.0f} ({bridged / posted:.1f})")


if __name__ == "__main__":
    main()
