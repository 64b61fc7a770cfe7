#!/usr/bin/env python3
"""Start-up under a real X server: the splash window as configured, the main
window kept unmapped for three seconds after the start, then shown with its
title and without decorations, and the splash hidden and destroyed."""

import time

from harness import App, check, main, map_state, properties, wait_for, windows_by_label


def test(sandbox, binary):
    app = App(binary, sandbox)
    try:
        splash_id = wait_for(lambda: windows_by_label().get("splashscreen"), 15, "the splash window", app)
        wait_for(lambda: map_state(splash_id) == "IsViewable", 15, "the splash window mapped", app)
        splash = properties(splash_id)
        check(splash["size"] == (540, 360), f"splash size {splash['size']}")
        check(not splash["decorated"], "the splash window is decorated")
        check(splash["min_size"] == (540, 360) and splash["max_size"] == (540, 360),
              f"the splash window is resizable: {splash}")
        check(splash["above"], "the splash window is not kept above")
        check(splash["title"] == "Vorpin", f"splash title {splash['title']!r}")
        check(splash["icon"] == (16, 16), f"the splash window shows no default icon: {splash['icon']}")

        started_at = wait_for(app.started_at, 5, "the start instant", app)

        # Watch both windows through the switch. Until three seconds after the
        # start the main window must never be seen mapped; the splash must be
        # seen hidden before it is destroyed.
        observations = []  # (seen at, main state, splash state)
        main_id = None
        while True:
            splash_state = map_state(splash_id)
            if main_id is None:
                main_id = windows_by_label().get("main")
            main_state = map_state(main_id) if main_id else None
            observations.append((time.monotonic(), main_state, splash_state))
            if splash_state != "IsViewable" or main_state == "IsViewable":
                break
            check(time.monotonic() - started_at < 10, "the switch did not happen within 10 s")
            check(app.proc.poll() is None, f"the program ended:\n{app.stderr()}")
        early = [o for o in observations if o[0] < started_at + 3.0]
        check(early, "no observation before the three seconds were up")
        check(all(o[1] != "IsViewable" for o in early), "the main window was mapped before 3 s")
        check(all(o[2] == "IsViewable" for o in early), "the splash window was unmapped before 3 s")

        splash_states = [observations[-1][2]]
        deadline = time.monotonic() + 5
        while splash_states[-1] is not None:
            check(time.monotonic() < deadline, "the splash window was not destroyed")
            splash_states.append(map_state(splash_id))
        check("IsUnMapped" in splash_states, f"the splash window was not seen hidden: {splash_states}")

        shown = app.wait_trace("show", "main")
        check(shown - started_at >= 3.0, f"main shown {shown - started_at:.4f} s after the start")
        main_id = main_id or windows_by_label().get("main")
        check(main_id is not None and map_state(main_id) == "IsViewable", "the main window is not mapped")

        win = properties(main_id)
        check(win["title"] == "Label Designer", f"main title {win['title']!r}")
        check(not win["decorated"], "the main window has native decorations")
        check(win["min_size"] == (1200, 800), f"main minimum size {win['min_size']}")
        check(win["size"] == (1200, 800), f"main size {win['size']}")
        check(win["icon"] == (16, 16), f"the main window shows no default icon: {win['icon']}")

        # The splash: hidden with the switch, destroyed at least 50 ms later.
        hidden = app.wait_trace("hide", "splashscreen")
        destroyed = app.wait_trace("destroyed", "splashscreen")
        check(hidden - shown < 0.5, f"the splash was hidden {hidden - shown:.3f} s after main was shown")
        check(destroyed - hidden >= 0.050, f"the splash was destroyed {1000 * (destroyed - hidden):.1f} ms after hiding")
        check(map_state(main_id) == "IsViewable", "the main window went away")
        print(f"main shown at {shown - started_at:.3f} s; splash destroyed {1000 * (destroyed - hidden):.1f} ms "
              f"after it was hidden")
    finally:
        code = app.stop()
    check(code == 0, f"exit code {code}:\n{app.stderr()}")


if __name__ == "__main__":
    main(test)
