#!/usr/bin/env python3
"""Start-up under a real X server: the splash window as configured, the main
window kept unmapped for three seconds after the start, then shown with its
title and without decorations, and the splash hidden and destroyed."""

from window.checks import check, wait_for
from window.program import App, main
from window.x11 import XEvents, map_state, properties, windows_by_label


def test(sandbox, binary):
    events = XEvents()
    app = App(binary, sandbox)
    try:
        splash_id = wait_for(lambda: windows_by_label().get("splashscreen"), 30, "the splash window", app)
        events.wait(splash_id, "MapNotify", 30, "the splash window mapped", app)
        splash = properties(splash_id, min_size_hint=True)
        check(splash["size"] == (540, 360), f"splash size {splash['size']}")
        check(not splash["decorated"], "the splash window is decorated")
        check(splash["min_size"] == (540, 360) and splash["max_size"] == (540, 360),
              f"the splash window is resizable: {splash}")
        check(splash["above"], "the splash window is not kept above")
        check(splash["title"] == "Vorpin", f"splash title {splash['title']!r}")
        check(splash["icon"] == (16, 16), f"the splash window shows no default icon: {splash['icon']}")
        started_at = wait_for(app.started_at, 15, "the start instant", app)
        main_id = wait_for(lambda: windows_by_label().get("main"), 30, "the main window", app)

        # The switch, as the X server saw it: the main window mapped no
        # earlier than three seconds after the start, the splash unmapped no
        # earlier, and then destroyed. (An event arrives after it happened, so
        # an arrival before the three seconds means it happened before them.)
        main_mapped = events.wait(main_id, "MapNotify", 60, "the main window mapped", app)
        splash_destroyed = events.wait(splash_id, "DestroyNotify", 60, "the splash window destroyed", app)
        splash_unmapped = events.first(splash_id, "UnmapNotify")
        trace = f"\nsplash: {events.describe(splash_id)}\nmain: {events.describe(main_id)}\n{app.stderr()}"
        check(main_mapped >= started_at + 3.0, f"the main window was mapped before 3 s{trace}")
        check(splash_unmapped is not None and splash_unmapped <= splash_destroyed,
              f"the splash window was not seen hidden{trace}")
        check(splash_unmapped >= started_at + 3.0, f"the splash window was unmapped before 3 s{trace}")

        shown = app.wait_trace("show", "main")
        check(shown - started_at >= 3.0, f"main shown {shown - started_at:.4f} s after the start{trace}")
        check(map_state(main_id) == "IsViewable", "the main window is not mapped")

        win = properties(main_id, min_size_hint=True)
        check(win["title"] == "Label Designer", f"main title {win['title']!r}")
        check(not win["decorated"], "the main window has native decorations")
        check(win["min_size"] == (1200, 800), f"main minimum size {win['min_size']}")
        check(win["size"] == (1200, 800), f"main size {win['size']}")
        check(win["icon"] == (16, 16), f"the main window shows no default icon: {win['icon']}")

        # The splash: hidden with the switch, destroyed at least 50 ms later.
        hidden = app.wait_trace("hide", "splashscreen")
        destroyed = app.wait_trace("destroyed", "splashscreen")
        check(hidden - shown < 0.5, f"the splash was hidden {hidden - shown:.3f} s after main was shown{trace}")
        check(destroyed - hidden >= 0.050,
              f"the splash was destroyed {1000 * (destroyed - hidden):.1f} ms after hiding{trace}")
        check(map_state(main_id) == "IsViewable", "the main window went away")
        print(f"main shown at {shown - started_at:.3f} s; splash destroyed {1000 * (destroyed - hidden):.1f} ms "
              f"after it was hidden")
    finally:
        code = app.stop()
        events.stop()
    check(code == 0, f"exit code {code}:\n{app.stderr()}")


if __name__ == "__main__":
    main(test)
