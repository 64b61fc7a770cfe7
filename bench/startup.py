#!/usr/bin/env python3
"""Start-up figures of the real program: from the process start to the splash
window mapped, and to the main page's set_complete reaching the back end.

    bench/startup.sh [RUNS]      (runs itself under xvfb-run)

The instants come from the program's start-up trace (VORPIN_STARTUP_TRACE=1,
monotonic clock); the process start is taken just before it is launched.
Each run uses a fresh temporary HOME, XDG_* and APPDATA, so the first run
pays for an empty WebKit cache like every other."""

import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "shell"))

from harness import App, Sandbox  # noqa: E402


def one_run(binary):
    sandbox = Sandbox()
    app = App(binary, sandbox)
    try:
        mapped = app.wait_trace("mapped", "splashscreen")
        ready = app.wait_trace("call", "set_complete")
        shown = app.wait_trace("show", "main")
        start = app.launched_at
        return {
            "splash mapped": mapped - start,
            "set_complete from the page": ready - start,
            "main shown": shown - start,
            "state created (run step 3)": app.started_at() - start,
        }
    finally:
        app.stop()
        sandbox.remove()


def main():
    binary = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    results = [one_run(binary) for _ in range(runs)]
    print(f"start-up of {binary}, {runs} runs, seconds after the process start")
    print(f"{'':30} {'median':>8} {'min':>8} {'max':>8}")
    for key in results[0]:
        values = [r[key] for r in results]
        print(f"{key:30} {statistics.median(values):8.3f} {min(values):8.3f} {max(values):8.3f}")


if __name__ == "__main__":
    main()
