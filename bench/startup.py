#!/usr/bin/env python3
"""Start-up figures of the real program, in seconds after the process start.

    bench/startup.sh [RUNS] [--dark] [--busy N] [--shots DIR]

From the program's start-up trace (VORPIN_STARTUP_TRACE=1, monotonic clock):
the splash window mapped, the splash page's report of its first frames, the
main page's load started, the main page's set_complete reaching the back
end, the main window shown. Read from the screen (the X server's pixels,
polled): the splash's content on screen (its logo and title, at least half
faded in), the splash hidden, the main window mapped and its first frame of
the page (a picture of many colours, not an empty or single-colour window).
Each run uses a fresh temporary HOME, XDG_* and APPDATA, so every run pays
for an empty WebKit cache. The floor, as many runs: a bare WebKitGTK window
of the same page (bench/bare_window.py: the built page files served on
vorpin://, no back end), timed from its process start to its window mapped
and to its first frame of the page, beside the program's main window.

--dark      the page's stored theme is dark in every run
--busy N    N processes spin on the CPU during each start
--shots DIR instead of timing, keeps pictures of the screen at 0.5, 1,
            3.05 and 3.5 s after the start in DIR, one run light and one dark
"""

import argparse
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import time

from window.checks import wait_for
from window.program import App, Sandbox
from window.views import MAIN_URL, switch_to, wait_main_page
from window.webdriver import WebDriver
from window.x11 import PixelWatch, windows_by_label

SHOT_TIMES = (0.5, 1.0, 3.05, 3.5)
TIMEOUT = 30


def luminance(r, g, b):
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def splash_content_shown(picture):
    """Whether the splash's logo (blue) and title (dark text) are on screen,
    at least about half faded in; every third pixel is looked at."""
    rgb = picture.rgb
    blue = dark = 0
    for r, g, b in zip(rgb[0::9], rgb[1::9], rgb[2::9]):
        if b > r + 60 and b > 150:
            blue += 1
        elif luminance(r, g, b) < 128:
            dark += 1
    # The logo alone covers about 2,300 of the pixels looked at, the title about 250.
    return blue > 1200 and dark > 80


def page_frame_shown(picture):
    """Whether a window shows a frame of the page: an empty window, or one
    painted with a background colour only, has a handful of colours; a
    window not yet painted at all shows what lies beneath it, mostly the
    black of this X server's bare screen."""
    rgb = picture.rgb
    # Every 89th pixel: enough to tell a page from an empty window, and quick
    # to look at, so that the screen is read again a few ms later.
    step = 3 * 89
    samples = list(zip(rgb[0::step], rgb[1::step], rgb[2::step]))
    black = samples.count((0, 0, 0))
    return len(set(samples)) > 12 and black < len(samples) // 50


def stored_theme(sandbox):
    """The page's stored theme as WebKit has written it to disk, or None."""
    path = os.path.join(sandbox.dirs["data"], "Vorpin", "webview", "localstorage", "vorpin_localhost_0.localstorage")
    try:
        with sqlite3.connect(f"file:{path}?mode=ro", uri=True) as db:
            row = db.execute("SELECT value FROM ItemTable WHERE key = 'app_theme'").fetchone()
    except sqlite3.Error:
        return None
    return row[0].decode("utf-16-le") if row else None


def dark_template():
    """A sandbox whose stored page theme is dark, set through the page; the
    session ends once WebKit has written it out."""
    template = Sandbox()
    driver = WebDriver(binary_path, template)
    try:
        driver.start()
        switch_to(driver, MAIN_URL)
        wait_main_page(driver)
        driver.script("localStorage.setItem('app_theme', 'dark'); return null")
        wait_for(lambda: stored_theme(template) == "dark", 30, "the dark theme stored on disk")
    finally:
        driver.stop()
    return template


def fresh_sandbox(template):
    sandbox = Sandbox()
    if template is not None:
        shutil.copytree(template.dirs["data"], sandbox.dirs["data"], dirs_exist_ok=True)
    return sandbox


def start_busy(count):
    return [subprocess.Popen(["timeout", "120", "sh", "-c", "while :; do :; done"]) for _ in range(count)]


def stop_busy(procs):
    for p in procs:
        p.terminate()
    for p in procs:
        p.wait()


def one_run(template, busy):
    """The figures of one start, as {name: seconds after the process start}."""
    sandbox = fresh_sandbox(template)
    spinners = start_busy(busy)
    app = App(binary_path, sandbox)
    start = app.launched_at
    watches, seen = {}, {}
    try:
        deadline = start + TIMEOUT
        while "main page frame" not in seen and time.monotonic() < deadline and app.proc.poll() is None:
            if len(watches) < 2:
                for label, wid in windows_by_label().items():
                    if label not in watches:
                        watches[label] = PixelWatch(wid)
            splash, main = watches.get("splashscreen"), watches.get("main")
            if splash is not None and "splash hidden" not in seen:
                viewable = splash.viewable()
                if viewable and "splash content" not in seen:
                    # What is seen counts from the moment the pixels were read.
                    read_at = time.monotonic()
                    picture = splash.picture()
                    if picture is not None and splash_content_shown(picture):
                        seen["splash content"] = read_at
                if viewable:
                    seen.setdefault("splash viewable", time.monotonic())
                elif "splash viewable" in seen:
                    seen["splash hidden"] = time.monotonic()
            if main is not None and main.viewable():
                seen.setdefault("main mapped", time.monotonic())
                read_at = time.monotonic()
                picture = main.picture()
                if picture is not None and page_frame_shown(picture):
                    seen["main page frame"] = read_at
            time.sleep(0.005)
        if app.proc.poll() is not None:
            print(f"the program ended early (code {app.proc.returncode}):\n{app.stderr()[-2000:]}", file=sys.stderr)
        trace = {
            "splash mapped": app.trace_time("mapped", "splashscreen"),
            "splash page drawn (its report)": app.trace_time("drawn", "splashscreen"),
            "main page load started": app.trace_time("load", "main"),
            "set_complete from the page": app.trace_time("call", "set_complete"),
            "main shown": app.trace_time("show", "main"),
            "state created (run step 3)": app.started_at(),
        }
        figures = {name: (t - start if t is not None else None) for name, t in trace.items()}
        for name in ("splash content", "splash hidden", "main mapped", "main page frame"):
            figures[name + " (screen)"] = seen[name] - start if name in seen else None
        if "main page frame" in seen and "main mapped" in seen:
            figures["page frame after mapping"] = seen["main page frame"] - seen["main mapped"]
        else:
            figures["page frame after mapping"] = None
        return figures
    finally:
        for watch in watches.values():
            watch.close()
        app.stop()
        stop_busy(spinners)
        sandbox.remove()


def bare_run(busy):
    """The floor of one start: a bare WebKitGTK window of the same page
    (bare_window.py), as {"mapped", "frame"}: seconds after its process
    start until its window is mapped and until it shows a frame of the page."""
    sandbox = Sandbox()
    spinners = start_busy(busy)
    dist = os.path.join(os.path.dirname(os.path.abspath(binary_path)), "..", "dist")
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bare_window.py")
    start = time.monotonic()
    proc = subprocess.Popen(["/usr/bin/python3", script, dist], env=sandbox.env(), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    watch, seen = None, {}
    try:
        deadline = start + TIMEOUT
        while "frame" not in seen and time.monotonic() < deadline and proc.poll() is None:
            if watch is None:
                wid = windows_by_label().get("bare-main")
                if wid is not None:
                    watch = PixelWatch(wid)
            if watch is not None and watch.viewable():
                seen.setdefault("mapped", time.monotonic())
                read_at = time.monotonic()
                picture = watch.picture()
                if picture is not None and page_frame_shown(picture):
                    seen["frame"] = read_at
            time.sleep(0.005)
        return {name: (seen[name] - start if name in seen else None) for name in ("mapped", "frame")}
    finally:
        if watch is not None:
            watch.close()
        proc.terminate()
        proc.wait()
        stop_busy(spinners)
        sandbox.remove()


def take_shots(template, folder, theme):
    """Pictures of the whole screen at SHOT_TIMES after the start."""
    sandbox = fresh_sandbox(template)
    app = App(binary_path, sandbox)
    screen = PixelWatch()
    pictures = []
    try:
        for at in SHOT_TIMES:
            time.sleep(max(0.0, app.launched_at + at - time.monotonic()))
            taken = time.monotonic() - app.launched_at
            pictures.append((at, taken, screen.picture()))
    finally:
        screen.close()
        app.stop()
        sandbox.remove()
    os.makedirs(folder, exist_ok=True)
    for at, taken, picture in pictures:
        path = os.path.join(folder, f"startup-{theme}-{at:.2f}s.png")
        picture.save_png(path)
        print(f"{path}: taken {taken:.3f} s after the start")


def seconds(value):
    return f"{value:8.3f}" if value is not None else f"{'-':>8}"


def main():
    global binary_path
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("runs", nargs="?", type=int, default=5)
    parser.add_argument("--dark", action="store_true")
    parser.add_argument("--busy", type=int, default=0)
    parser.add_argument("--shots")
    options = parser.parse_args()
    binary_path = options.binary

    if options.shots:
        take_shots(None, options.shots, "light")
        template = dark_template()
        try:
            take_shots(template, options.shots, "dark")
        finally:
            template.remove()
        return

    template = dark_template() if options.dark else None
    try:
        results = [one_run(template, options.busy) for _ in range(options.runs)]
    finally:
        if template is not None:
            template.remove()
    floors = [bare_run(options.busy) for _ in range(options.runs)]

    theme = "dark" if options.dark else "light"
    load = f", {options.busy} busy processes" if options.busy else ""
    print(f"start-up of {binary_path}, {options.runs} runs, {theme} theme{load}, seconds after the process start")
    print(f"{'run':>4} {'content':>8} {'hidden':>8} {'mapped':>8} {'frame':>8}  content before hidden")
    before = 0
    for i, r in enumerate(results, 1):
        content, hidden = r["splash content (screen)"], r["splash hidden (screen)"]
        ok = content is not None and (hidden is None or content < hidden)
        before += ok
        print(f"{i:4} {seconds(content)} {seconds(hidden)} {seconds(r['main mapped (screen)'])} "
              f"{seconds(r['page frame after mapping'])}  {'yes' if ok else 'NO'}")
    print(f"splash content on screen before the splash was hidden: {before} of {len(results)}")
    print(f"{'':34} {'median':>8} {'min':>8} {'max':>8}")
    for key in results[0]:
        values = [r[key] for r in results if r[key] is not None]
        missing = len(results) - len(values)
        if not values:
            print(f"{key:34} {'never':>8}")
            continue
        note = f"  (not seen in {missing} runs)" if missing else ""
        print(f"{key:34} {statistics.median(values):8.3f} {min(values):8.3f} {max(values):8.3f}{note}")

    # The floor: a bare WebKitGTK window of the same page, no back end.
    print("floor: a bare WebKitGTK window of the same page (bench/bare_window.py), seconds after its process start")
    for key, program_key in (("mapped", "main mapped (screen)"), ("frame", "main page frame (screen)")):
        values = [f[key] for f in floors if f[key] is not None]
        program = [r[program_key] for r in results if r[program_key] is not None]
        name = f"bare window {'mapped' if key == 'mapped' else 'page frame'}"
        if not values:
            print(f"{name:34} {'never':>8}")
            continue
        ratio = f"  program / floor {statistics.median(program) / statistics.median(values):.2f}" if program else ""
        print(f"{name:34} {statistics.median(values):8.3f} {min(values):8.3f} {max(values):8.3f}{ratio}")


binary_path = None

if __name__ == "__main__":
    main()
