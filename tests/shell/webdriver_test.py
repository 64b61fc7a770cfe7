#!/usr/bin/env python3
"""WebKit's WebDriver on the real program: script in the main page calls
commands through the bridge and gets the back end's exact reply texts (the
system font list from a fontconfig configuration of known fonts among
them); the bridge exists only in frames of the application's pages; the page
cannot navigate away; local storage outlives the process; and without the
automation variable no session can drive the program."""

import json
import os

from window.checks import Failure, check, wait_for
from window.program import FONT_FAMILIES, main
from window.webdriver import WebDriver


def test(sandbox, binary):
    driver = WebDriver(binary, sandbox)
    try:
        driver.start()
        check(driver.request("GET", "/url") == "vorpin://localhost/index.html", "the session is not on the main page")
        wait_for(lambda: driver.script("return document.readyState") == "complete", 10, "the main page loaded")

        # The page world has no shell object; the bridge answers its ping.
        check(driver.script("return typeof window.webkit") == "undefined", "the page sees window.webkit")
        pong = driver.script("""
            let label = null;
            const onPong = (e) => { label = JSON.parse(e.detail).label; };
            window.addEventListener("vorpin:pong", onPong);
            window.dispatchEvent(new CustomEvent("vorpin:ping"));
            window.removeEventListener("vorpin:pong", onPong);
            return label;""")
        check(pong == "main", f"the bridge names the window {pong!r}")

        # The bridge is injected into frames of the application's pages only.
        frames = driver.request("POST", "/execute/async", {"args": [], "script": """
            const done = arguments[0];
            const answers = (win) => {
              let answered = false;
              const onPong = () => { answered = true; };
              win.addEventListener("vorpin:pong", onPong);
              win.dispatchEvent(new win.CustomEvent("vorpin:ping"));
              win.removeEventListener("vorpin:pong", onPong);
              return answered;
            };
            const own = document.createElement("iframe");
            const blank = document.createElement("iframe");
            own.src = "/splashscreen.html";
            blank.srcdoc = "<p>not a page of the application</p>";
            let loaded = 0;
            const settle = () => { if (++loaded === 2) done({ own: answers(own.contentWindow), blank: answers(blank.contentWindow) }); };
            own.onload = settle;
            blank.onload = settle;
            document.body.append(own, blank);"""})
        check(frames == {"own": True, "blank": False}, f"bridge in frames: {frames}")

        # Replies as the back end writes them: JSON text, errors as their exact text.
        cases = [
            ("list_system_fonts", {}, True, json.dumps(FONT_FAMILIES, separators=(",", ":"))),
            ("get_platform_info", {}, True, '"linux"'),
            ("get_label", {"id": 5.5}, False,
             "invalid args `id` for command `get_label`: invalid type: floating point `5.5`, expected i64"),
            ("set_complete", {"task": "Frontend"}, False, "Invalid task: Frontend"),  # a task's reply
            ("set_complete", {}, False,
             "invalid args `task` for command `set_complete`: command set_complete missing required key task"),
            ("list_system_font", {}, False, "Command list_system_font not found"),
            # Shell modules answer only what the permission check lets through.
            ("plugin:window|set_title", {"label": "main", "value": "x"}, False,
             "Command plugin:window|set_title not allowed by ACL"),
        ]
        for command, args, ok, text in cases:
            reply = driver.invoke(command, args)
            check(reply["ok"] is ok and reply["text"] == text, f"{command} {args}: {reply}")

        # Navigation away from the application's pages is refused, and so are new windows.
        driver.script("location.href = 'https://example.com/'; return null")
        # (Another address for the new window, so that the refusal line waited for is the navigation's.)
        check(driver.script("return window.open('https://example.org/')") is None, "a new window opened")
        wait_for(lambda: "navigation to https://example.com/ refused" in driver.log(), 5, "the refusal line")
        check(driver.request("GET", "/url") == "vorpin://localhost/index.html", "the page navigated away")
        check(len(driver.request("GET", "/window/handles")) <= 2, "window.open added a window")

        driver.script("localStorage.setItem('vorpin.e2e', 'kept'); return null")
        driver.end()

        # Local storage lives in the user's data folder and outlives the process.
        driver.start()
        wait_for(lambda: driver.script("return document.readyState") == "complete", 10, "the main page loaded")
        kept = driver.script("return localStorage.getItem('vorpin.e2e')")
        check(kept == "kept", f"local storage after a restart: {kept!r}")
        check(os.path.isdir(os.path.join(sandbox.dirs["data"], "Vorpin", "webview")), "no website data folder")
        driver.end()
    finally:
        driver.stop()

    # Without VORPIN_AUTOMATION=1 the program refuses to be driven.
    driver = WebDriver(binary, sandbox, automation=False)
    try:
        try:
            driver.start(timeout=4)
            raise Failure("a WebDriver session started without VORPIN_AUTOMATION")
        except (Failure, TimeoutError) as refused:
            if "without VORPIN_AUTOMATION" in str(refused):
                raise
            driver.session = None
    finally:
        driver.stop()


if __name__ == "__main__":
    main(test)
