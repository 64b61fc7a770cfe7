#!/usr/bin/env python3
"""A second launch while the program runs: it hands over and ends with exit
code 0, opens no windows of its own, and the running
instance shows its main window at once (the splash stays until the
hand-over)."""

import time

from window.checks import check, wait_for
from window.program import App, main
from window.x11 import map_state, toplevels, windows_by_label


def test(sandbox, binary):
    first = App(binary, sandbox)
    try:
        first.wait_trace("mapped", "splashscreen")
        started_at = first.started_at()
        before = set(toplevels())

        second = App(binary, sandbox, args=["--ignored", "label.json"])
        try:
            code = second.proc.wait(60)
        except Exception:
            second.stop()
            raise
        elapsed = time.monotonic() - second.launched_at
        second.stop()
        check(code == 0, f"the second launch ended with {code}:\n{second.stderr()}")
        check(not any(e == "mapped" for _, e, _ in second.trace()), "the second launch mapped a window")

        # The running instance brings its main window forward at once, also
        # during the splash phase (heard well before the hand-over could come,
        # the main window is shown before the hand-over hides the splash).
        heard = first.wait_trace("second-instance")
        shown = wait_for(lambda: next((t for t, e, d in first.trace() if e == "show" and d == "main" and t >= heard),
                                      None), 30, "the main window shown", first)
        main_id = wait_for(lambda: windows_by_label().get("main"), 5, "the main window", first)
        wait_for(lambda: map_state(main_id) == "IsViewable", 5, "the main window mapped", first)
        splash_id = windows_by_label().get("splashscreen")
        if time.monotonic() < started_at + 2.9:
            check(splash_id is not None and map_state(splash_id) == "IsViewable",
                  "the splash went away before the hand-over")

        # One set of windows: the new ones are the first instance's main window only.
        new = set(toplevels()) - before
        check(new <= {main_id}, f"windows appeared besides the main window: {new - {main_id}}")
        labels = windows_by_label()
        check("main" in labels and set(labels) <= {"main", "splashscreen"}, f"windows {labels}")

        if heard < started_at + 2.5:
            hidden = first.wait_trace("hide", "splashscreen")
            check(shown < hidden, f"main shown {shown - started_at:.2f} s after the start, only with the hand-over "
                                  f"at {hidden - started_at:.2f} s:\n{first.stderr()}")

        # The hand-over still hides and closes the splash, once.
        first.wait_trace("destroyed", "splashscreen", timeout=10)
        check(map_state(main_id) == "IsViewable", "the main window went away at the hand-over")
        check([e for _, e, d in first.trace() if e == "show" and d == "main"] == ["show", "show"],
              "the main window was not shown once by the second launch and once by the hand-over")
        print(f"second launch ended after {elapsed:.2f} s; main shown {shown - started_at:.2f} s after the start")
    finally:
        code = first.stop()
    check(code == 0, f"exit code {code}:\n{first.stderr()}")


if __name__ == "__main__":
    main(test)
