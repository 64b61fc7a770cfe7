#!/usr/bin/env python3
"""The image import's pipeline on a 4000 x 3000 photo at the largest label
(200 x 200 mm), in the real program.

    bench/image_import.sh [KEY-PRESSES]      (runs itself under its own Xvfb)

The photo (an ImageMagick plasma, so every pixel differs) is handed to the
sidebar's file input. The page records when each preview run finishes and,
through a message-channel heartbeat, every gap in which the page could not
answer (one long task, or several back to back). Printed: the time from choosing
the file to the preview of the first crop, the preview's size, the time from
a threshold change to its preview with and without Smooth Edges, the gaps
while the threshold slider is moved by KEY-PRESSES arrow keys, and the time
from Confirm to the added image with the full-size picture's size. Software rendering under Xvfb: figures are for comparison between
versions, not for a real display."""

import os
import statistics
import subprocess
import sys
import tempfile
import time

from window.canvas import CanvasPage
from window.checks import wait_for
from window.program import Sandbox
from window.webdriver import WebDriver

RECORDER = """
    const rec = {runs: [], gaps: [], start: performance.now(), running: true};
    const canvas = () => document.querySelector("[data-testid='processed-image']");
    const watch = new MutationObserver(() => rec.runs.push(performance.now()));
    rec.observe = () => watch.observe(canvas(), {attributes: true, attributeFilter: ['data-finished-runs']});
    const channel = new MessageChannel();
    let last = performance.now();
    channel.port1.onmessage = () => {
      const now = performance.now();
      if (now - last > 50) rec.gaps.push(now - last);
      last = now;
      if (rec.running) setTimeout(() => channel.port2.postMessage(0), 10);
    };
    channel.port2.postMessage(0);
    window.__importBench = rec;
    return null;
"""


def runs(page):
    return page.js("const c = document.querySelector(\"[data-testid='processed-image']\");"
                   "return c ? Number(c.dataset.finishedRuns) : 0")


def press(page, key, count, pause_ms):
    actions = []
    for _ in range(count):
        actions += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key},
                    {"type": "pause", "duration": pause_ms}]
    page.d.request("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]})
    page.release()


def gaps_line(gaps):
    over = [g for g in gaps if g > 200]
    return (f"{len(gaps)} gaps over 50 ms, {len(over)} over 200 ms, longest "
            f"{max(gaps) if gaps else 0:.0f} ms")


def change_to_preview(page, xpath):
    """Clicks a control and returns the ms until the next preview is done."""
    before = runs(page)
    start = time.monotonic()
    page.click(xpath)
    wait_for(lambda: runs(page) > before, 120, "the preview")
    return (time.monotonic() - start) * 1000


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: image_import.py PATH-TO-vorpin [KEY-PRESSES]")
    binary, presses = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 20
    sandbox = Sandbox()
    folder = tempfile.mkdtemp()
    photo = os.path.join(folder, "photo.png")
    subprocess.run(["convert", "-seed", "7", "-size", "4000x3000", "plasma:fractal", photo], check=True)
    driver = WebDriver(binary, sandbox)
    try:
        driver.start()
        page = CanvasPage(driver)
        page.wait_ready()
        page.open_label(200, 200)
        page.js("localStorage.removeItem('imageProcessorSettings'); return null")
        page.js(RECORDER)
        field = page.find("//nav[@data-testid='sidebar']//input[@type='file']")
        start = time.monotonic()
        driver.request("POST", f"/element/{field}/value", {"text": photo})
        # The dialog shows once the picture has been read and decoded.
        page.find("//div[@data-testid='image-import']//canvas", 60)
        page.js("window.__importBench.observe(); return null")
        page.find("//div[contains(@class, 'ReactCrop__crop-selection')]", 60)
        # The run of the whole picture may be overtaken by the run of the first crop.
        at_crop = runs(page)
        wait_for(lambda: runs(page) > at_crop, 120, "the cropped preview")
        cropped = (time.monotonic() - start) * 1000
        size = page.js("const c = document.querySelector(\"[data-testid='processed-image']\"); return [c.width, c.height]")
        load_gaps = page.js("return window.__importBench.gaps.splice(0)")
        print("image import, 4000 x 3000 photo on a 200 x 200 mm label")
        print(f"  preview of the first crop (80 %)         {cropped:7.0f} ms  result {size[0]} x {size[1]} px")
        print(f"  while loading: {gaps_line(load_gaps)}")

        step = "//div[@data-testid='image-import']//button[@aria-label='Decrease Threshold']"
        plain = [change_to_preview(page, step) for _ in range(3)]
        page.click("//label[text()='Smooth Edges']")
        wait_for(lambda: True, 1, "")
        smooth = [change_to_preview(page, step) for _ in range(3)]
        print(f"  threshold change to preview              median {statistics.median(plain):6.0f} ms")
        print(f"  the same with Smooth Edges               median {statistics.median(smooth):6.0f} ms")
        page.js("window.__importBench.gaps.splice(0); return null")

        slider = "//div[@data-testid='image-import']//input[@type='range']"
        page.js("document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.focus(); return null", slider)
        before = runs(page)
        press(page, "\ue012", presses, 40)
        wait_for(lambda: runs(page) > before, 120, "the preview after the slider")
        gaps = page.js("return window.__importBench.gaps.splice(0)")
        print(f"  slider moved by {presses} arrow keys (Smooth Edges on): {gaps_line(gaps)}")

        start = time.monotonic()
        page.click("//div[@data-testid='image-import']//button[text()='Confirm']")
        wait_for(lambda: page.count("//div[@data-testid='image-import']") == 0, 120, "the added image")
        added = (time.monotonic() - start) * 1000
        shape = page.js("const s = window.vorpinEditor.designStore.getState().shapes.at(-1);"
                        "return {originalWidth: s.originalWidth, originalHeight: s.originalHeight}")
        gaps = page.js("window.__importBench.running = false; return window.__importBench.gaps")
        print(f"  Confirm to the added image                {added:7.0f} ms  picture "
              f"{shape['originalWidth']} x {shape['originalHeight']} px")
        print(f"  while confirming: {gaps_line(gaps)}")
        driver.end()
    finally:
        driver.stop()
        sandbox.remove()


if __name__ == "__main__":
    main()
