#!/usr/bin/env python3
"""Files the image import cannot hold, chosen with the sidebar's Add Image
file input on the real program: a text named .png, a PNG cut short and a
PNG whose chunks run whole up to its end but
whose pixel data stops early, a white PNG of 20000 x 20000 pixels (a 0.4 MB file that decodes to 1.6 GB)
each get an error box that says why, the Image Processing dialog never
showing; the page's own clock times each box from the file input's change,
and the web process's peak memory is read from /proc. A picture chosen
after them opens the dialog with its preview.

Usage: image_files_test.py PATH-TO-vorpin OUTPUT-FOLDER"""

import os
import struct
import zlib

from window.canvas import run_steps
from window.checks import check, wait_for
from window.pictures import white_png
from window.program import main, memory_kb, web_processes

SIDEBAR = "//nav[@data-testid='sidebar']"
IMPORT = "//div[@data-testid='image-import']"
ERROR_BOX = "//div[contains(@class,'swal2-popup') and contains(@class,'swal2-icon-error')]"
PEAK_LIMIT_MB = 600
BOX_LIMIT_S = 2.0

# Notes, on the page's clock, when the file input changes, when an error box or the import dialog first
# shows after that, and whether the dialog showed at all.
WATCH = """
window.__imageWatch = {changed: null, box: null, dialog: false};
const input = document.querySelector("[data-testid='sidebar-image-input']");
input.addEventListener("change", () => { window.__imageWatch.changed = performance.now(); }, {capture: true, once: true});
const observer = new MutationObserver(() => {
  const w = window.__imageWatch;
  if (document.querySelector("[data-testid='image-import']")) w.dialog = true;
  if (w.box === null && document.querySelector(".swal2-popup.swal2-icon-error")) { w.box = performance.now(); }
});
observer.observe(document.body, {childList: true, subtree: true});
window.__imageWatch.stop = () => observer.disconnect();
return null;
"""


def pixel_data_cut_short(png):
    """The PNG with its image data's zlib stream cut in half, in chunks that are whole (lengths and CRCs
    right) and end with IEND, as a writer that stopped early but closed its file would leave it."""
    chunks, at = [], 8
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        chunks.append((kind, png[at + 8:at + 8 + length]))
        at += 12 + length
    data = b"".join(body for kind, body in chunks if kind == b"IDAT")

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = next(body for kind, body in chunks if kind == b"IHDR")
    return png[:8] + chunk(b"IHDR", header) + chunk(b"IDAT", data[:len(data) // 2]) + chunk(b"IEND", b"")


def choose_file(page, path):
    """Hands the file to the sidebar's file input, as the file chooser does."""
    element = page.find(SIDEBAR + "//input[@type='file']")
    page.d.request("POST", f"/element/{element}/value", {"text": path})


def peak_mb(page):
    """The largest peak resident size of the web view's processes, in MB."""
    pids = web_processes(page.d.app_pids)
    check(pids, "no web process found below the program")
    # A web process WebKit let go of meanwhile has no memory left to read.
    peaks = [kb[1] for kb in map(memory_kb, pids) if kb is not None]
    check(peaks, "every web process below the program has exited")
    return max(peaks) / 1024


def files_it_cannot_hold(page, out_dir):
    page.open_label(60, 30)
    text = os.path.join(out_dir, "notes.png")
    with open(text, "w") as f:
        f.write("this is no picture, only a text named like one\n")
    whole = white_png(300, 200)
    truncated = os.path.join(out_dir, "truncated.png")
    with open(truncated, "wb") as f:
        f.write(whole[:len(whole) // 2])
    stops_early = os.path.join(out_dir, "stops-early.png")
    with open(stops_early, "wb") as f:
        f.write(pixel_data_cut_short(white_png(300, 200)))
    huge = os.path.join(out_dir, "huge.png")
    with open(huge, "wb") as f:
        f.write(white_png(20000, 20000))
    cases = [
        (text, "The file is not a picture that can be imported: choose a PNG, JPEG, GIF, BMP or WebP file."),
        (truncated, "The picture is damaged or incomplete and cannot be read."),
        (stops_early, "The picture is damaged or incomplete and cannot be read."),
        (huge, "The picture is 20000 × 20000 pixels; a picture of at most 50 megapixels can be imported."),
    ]
    before = peak_mb(page)
    print(f"web process peak before the imports: {before:.0f} MB", flush=True)
    for path, message in cases:
        name = os.path.basename(path)
        page.js(WATCH)
        choose_file(page, path)
        got = page.error_box()
        watch = page.js("const w = window.__imageWatch; w.stop(); return w")
        check(got == ("Image Import Failed", message), f"{name}: the error box {got}")
        check(not watch["dialog"] and page.count(IMPORT) == 0, f"{name}: the import dialog showed")
        check(watch["changed"] is not None and watch["box"] is not None, f"{name}: {watch}")
        shown_after = (watch["box"] - watch["changed"]) / 1000
        peak = peak_mb(page)
        print(f"{name} ({os.path.getsize(path)} bytes): error box {shown_after:.3f} s after the file was chosen, "
              f"web process peak {peak:.0f} MB", flush=True)
        check(shown_after <= BOX_LIMIT_S, f"{name}: the error box came {shown_after:.3f} s after the choice")
        check(peak < PEAK_LIMIT_MB, f"{name}: the web process reached {peak:.0f} MB")
        check(page.state()["shapes"] == [], f"{name} added a shape")

    # A picture after them is imported as before.
    picture = os.path.join(out_dir, "picture.png")
    with open(picture, "wb") as f:
        f.write(whole)
    choose_file(page, picture)
    page.find(IMPORT + "//div[contains(@class, 'ReactCrop__crop-selection')]", timeout=30)
    wait_for(lambda: page.js("const c = document.querySelector(\"[data-testid='processed-image']\");"
                             "return c ? Number(c.dataset.finishedRuns) : 0") > 0, 30, "the preview of the picture")
    page.click(IMPORT + "//button[@aria-label='Close']")
    wait_for(lambda: page.count(IMPORT) == 0, 10, "the dialog to close")


def main_test(sandbox, binary, out_dir):
    run_steps(sandbox, binary, out_dir, [files_it_cannot_hold])


if __name__ == "__main__":
    main(main_test)
