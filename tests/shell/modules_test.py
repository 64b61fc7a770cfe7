#!/usr/bin/env python3
"""The shell's own modules on the real program, driven through WebKit's
WebDriver: the permission check in the bridge (the splash page gets nothing,
the main page only its grants, granted commands this shell lacks say so),
the application's name, version and identifier, events between pages, the
save dialog (driven with xdotool) and file writes inside and outside what
was picked, moving the frameless window from a press in its page, a close
request that the page holds and then lets go, and the exit codes of the last
window's close and of quit_app."""

import json
import os

from window.checks import Failure, check, wait_for
from window.program import main, wrapper
from window.views import MAIN_URL, SPLASH_URL, switch_to
from window.webdriver import WebDriver, program_ended, shell_caught_up
from window.x11 import map_state, position, run, windows_by_label, xdotool

# Registers a listener through the bridge's wire form and keeps every event
# of that name on window.__events[name], as bridge.ts hands them on.
LISTEN = """
    const [name, handler, done] = arguments;
    window.__events = window.__events || {};
    window.__events[name] = [];
    window.addEventListener("vorpin:event", (e) => {
      const ev = JSON.parse(e.detail);
      if (ev.event === name) window.__events[name].push(ev.payload);
    });
    const id = 2000000 + handler;
    window.addEventListener("vorpin:reply", function onReply(e) {
      const r = JSON.parse(e.detail);
      if (r.id !== id) return;
      window.removeEventListener("vorpin:reply", onReply);
      done(r);
    });
    window.dispatchEvent(new CustomEvent("vorpin:call",
      { detail: JSON.stringify({ id, cmd: "plugin:event|listen", args: { event: name, handler } }) }));
"""

# Starts a call whose reply comes later (a dialog); the reply lands on
# window.__later[key]. With a delay the call leaves after the script has
# returned (a call that ends the program must not overtake the result).
CALL_LATER = """
    const [key, cmd, args, delay] = arguments;
    window.__later = window.__later || {};
    window.__later[key] = null;
    const id = 3000000 + Math.floor(Math.random() * 1000000);
    window.addEventListener("vorpin:reply", function onReply(e) {
      const r = JSON.parse(e.detail);
      if (r.id !== id) return;
      window.removeEventListener("vorpin:reply", onReply);
      window.__later[key] = r;
    });
    const send = () =>
      window.dispatchEvent(new CustomEvent("vorpin:call", { detail: JSON.stringify({ id, cmd, args }) }));
    if (delay) setTimeout(send, delay); else send();
    return null;
"""


# Sends calls one after another without waiting and answers with their
# replies in the order they came: [[key, ok, text], ...]. A "data" of "BIG"
# becomes 64 MiB of base64 text (48 MiB of zero bytes), made in the page.
IN_ORDER = """
    const [calls, done] = arguments;
    const order = [];
    calls.forEach(([key, cmd, args], i) => {
      const id = 4000000 + i;
      window.addEventListener("vorpin:reply", function onReply(e) {
        const r = JSON.parse(e.detail);
        if (r.id !== id) return;
        window.removeEventListener("vorpin:reply", onReply);
        order.push([key, r.ok, r.text]);
        if (order.length === calls.length) done(order);
      });
      if (args.data === "BIG") args.data = "A".repeat(64 << 20);
      window.dispatchEvent(new CustomEvent("vorpin:call", { detail: JSON.stringify({ id, cmd, args }) }));
    });
"""


def expect(driver, command, args, ok, text):
    reply = driver.invoke(command, args)
    check(reply["ok"] is ok and reply["text"] == text, f"{command} {args}: {reply}")


def listen(driver, name, handler):
    reply = driver.request("POST", "/execute/async", {"script": LISTEN, "args": [name, handler]})
    check(reply["ok"], f"listen {name}: {reply}")


def events(driver, name):
    return driver.script("return (window.__events || {})[arguments[0]] || []", name)


def later(driver, key):
    return driver.script("return (window.__later || {})[arguments[0]]", key)


def dialog_window(title, driver):
    """The window id of the dialog with the title, once it is mapped."""
    def find():
        found = run("xdotool", "search", "--onlyvisible", "--name", f"^{title}$").split()
        return found[0] if found else None
    try:
        return wait_for(find, 60, f"the dialog {title!r}")
    except Failure as failure:
        raise Failure(f"{failure}\nwindows: {run('xwininfo', '-root', '-children')}\n{driver.log()}")


def answer_dialog(driver, key, keys):
    """Types the keys into the save dialog, as a user would once it has the
    keyboard, and returns the call's reply."""
    wid = dialog_window("Save Label", driver)
    # Real key presses go to the window that has the input focus: give it to
    # the dialog and wait until the server says it has it.
    xdotool("windowfocus", "--sync", wid)
    focused = lambda: run("xdotool", "getwindowfocus").strip() == wid or None
    wait_for(focused, 30, "the save dialog to have the keyboard")
    for k in keys:
        xdotool("key", "--clearmodifiers", k)
    try:
        return wait_for(lambda: later(driver, key), 60, "the save dialog's answer")
    except Failure as failure:
        still = run("xdotool", "search", "--onlyvisible", "--name", "^Save Label$").split()
        raise Failure(f"{failure} after {keys}; the dialog is {'still shown' if still else 'gone'}, the focus is on "
                      f"{run('xdotool', 'getwindowfocus').strip()}\n{driver.log()}")


# Posts a call with its bytes to the page's own origin, as bridge.ts does
# for file writes; answers {status, text}.
POST_BYTES = """
    const [cmd, args, bytes, done] = arguments;
    const query = "cmd=" + encodeURIComponent(cmd) + "&args=" + encodeURIComponent(JSON.stringify(args));
    fetch("/.vorpin/call?" + query, { method: "POST", body: new Uint8Array(bytes) })
      .then(async (r) => done({ status: r.status, text: await r.text() }), (e) => done({ status: 0, text: String(e) }));
"""


def expect_posted(driver, command, args, data, status, text):
    """A call posted with `data` as its body answers `status` with `text`."""
    answer = driver.request("POST", "/execute/async", {"script": POST_BYTES, "args": [command, args, list(data)]})
    check(answer == {"status": status, "text": text}, f"{command} {args} posted answered {answer}, not {status} {text}")


def b64(data):
    import base64
    return base64.b64encode(data).decode()


def test_session(sandbox, binary):
    out = os.path.join(sandbox.root, "out")
    os.makedirs(out)
    driver = WebDriver(binary, sandbox)
    try:
        # The splash page is refused every module call. It is asked first,
        # all at once: the splash window goes as soon as the main page has
        # loaded (and at least its minimum time has passed).
        driver.start(main_page=False)
        switch_to(driver, SPLASH_URL)
        wait_for(driver.document_complete, 30, "the splash page loaded")
        refused = [("plugin:event|listen", {"event": "show-about", "handler": 1}), ("plugin:app|name", {}),
                   ("plugin:window|close", {})]
        replies = driver.request("POST", "/execute/async", {"script": IN_ORDER, "args": [
            [[command, command, args] for command, args in refused] + [["app", "get_platform_info", {}]]]})
        # Application commands are not checked.
        check(sorted(replies) == sorted([[command, False, f"Command {command} not allowed by ACL"]
                                         for command, _ in refused] + [["app", True, '"linux"']]),
              f"the splash page's calls: {replies}")
        switch_to(driver, MAIN_URL)
        wait_for(driver.document_complete, 60, "the main page loaded")

        # The main page: its grants, and nothing else.
        cases = [
            ("plugin:window|set_title", {"label": "main", "value": "x"}, False,
             "Command plugin:window|set_title not allowed by ACL"),
            ("plugin:window|set_size", {"label": "main"}, False, "Command plugin:window|set_size not allowed by ACL"),
            ("plugin:dialog|open", {}, False, "Command plugin:dialog|open not allowed by ACL"),
            ("plugin:fs|read_text_file", {"path": "/etc/hostname"}, False,
             "Command plugin:fs|read_text_file not allowed by ACL"),
            ("plugin:menu|new", {}, False, "Command plugin:menu|new is not supported by this application"),
            ("plugin:app|name", {}, True, '"Vorpin"'),
            ("plugin:app|version", {}, True, '"1.3.0"'),
            ("plugin:app|identifier", {}, True, '"com.kembu.vorpin"'),
            ("plugin:window|is_maximized", {"label": "main"}, True, "false"),
            ("plugin:window|minimize", {"label": "nowhere"}, False, "window not found: nowhere"),
            ("plugin:event|listen", {"event": "bad name", "handler": 1}, False,
             "invalid args `event` for command `listen`: Event name must include only alphanumeric characters, "
             "`-`, `/`, `:` and `_`."),
            ("plugin:window|start_dragging", {"label": "main"}, False,
             "start_dragging needs a mouse button held down in the window"),
            # No path is reachable before the user picks one.
            ("plugin:fs|write_file", {"path": os.path.join(out, "a.txt"), "data": b64(b"x")}, False,
             "forbidden path: " + os.path.join(out, "a.txt")),
        ]
        for command, args, ok, text in cases:
            expect(driver, command, args, ok, text)

        # An event emitted by a page reaches the listeners of that name.
        listen(driver, "e2e-ping", 7)
        expect(driver, "plugin:event|emit", {"event": "e2e-ping", "payload": {"n": 1}}, True, "null")
        wait_for(lambda: events(driver, "e2e-ping") == [{"n": 1}], 5, "the emitted event")

        # The save dialog: the default name in the given folder, driven like a user.
        target = os.path.join(out, "label.png")
        options = {"title": "Save Label", "defaultPath": target,
                   "filters": [{"name": "PNG image", "extensions": ["png"]}]}
        driver.script(CALL_LATER, "cancelled", "plugin:dialog|save", {"options": options})
        cancelled = answer_dialog(driver, "cancelled", ["Escape"])
        check(cancelled["ok"] and cancelled["text"] == "null", f"a cancelled dialog: {cancelled}")
        expect(driver, "plugin:fs|write_file", {"path": target, "data": b64(b"x")}, False,
               "forbidden path: " + target)
        expect_posted(driver, "plugin:fs|write_file", {"path": target}, b"x", 400, "forbidden path: " + target)
        driver.script(CALL_LATER, "picked", "plugin:dialog|save", {"options": options})
        picked = answer_dialog(driver, "picked", ["Return"])
        check(picked["ok"] and json.loads(picked["text"]) == target, f"the picked path: {picked}")

        # The picked file can be written, replaced, read and written in pieces; nothing else.
        png = bytes(range(256)) * 4
        expect(driver, "plugin:fs|write_file", {"path": target, "data": b64(png)}, True, "null")
        with open(target, "rb") as f:
            check(f.read() == png, "the written file")
        expect(driver, "plugin:fs|write_file", {"path": target, "data": b64(b"second")}, True, "null")
        expect(driver, "plugin:fs|read_file", {"path": target}, True, json.dumps(b64(b"second")))
        rid = driver.invoke("plugin:fs|open", {"path": target, "options": {"write": True, "truncate": True,
                                                                          "create": True}})
        check(rid["ok"], f"open: {rid}")
        expect(driver, "plugin:fs|write", {"rid": int(rid["text"]), "data": b64(b"in ")}, True, "3")
        expect(driver, "plugin:fs|write", {"rid": int(rid["text"]), "data": b64(b"pieces")}, True, "6")
        with open(target, "rb") as f:
            check(f.read() == b"second", "a handle changed the file before it was closed")
        expect(driver, "plugin:resources|close", {"rid": int(rid["text"])}, True, "null")
        with open(target, "rb") as f:
            check(f.read() == b"in pieces", "the file after the handle was closed")
        # File writes wait for the disk off the main thread, in the order they
        # were sent: a large write, a command the main thread answers, then a
        # small write of the same file. The command's reply comes first and
        # the file holds the last write.
        order = driver.request("POST", "/execute/async", {"script": IN_ORDER, "args": [[
            ["large", "plugin:fs|write_file", {"path": target, "data": "BIG"}],
            ["platform", "get_platform_info", {}],
            ["small", "plugin:fs|write_file", {"path": target, "data": b64(b"last")}],
        ]]})
        check(order == [["platform", True, '"linux"'], ["large", True, "null"], ["small", True, "null"]],
              f"replies in the order {order}")
        with open(target, "rb") as f:
            check(f.read() == b"last", "the file after two writes in a row")

        # The same writes with the bytes posted as they are, and their refusals.
        expect_posted(driver, "plugin:fs|write_file", {"path": target}, png, 200, "null")
        with open(target, "rb") as f:
            check(f.read() == png, "the file written from posted bytes")
        rid = driver.invoke("plugin:fs|open", {"path": target, "options": {"write": True, "truncate": True}})
        expect_posted(driver, "plugin:fs|write", {"rid": int(rid["text"])}, b"posted", 200, "6")
        expect(driver, "plugin:resources|close", {"rid": int(rid["text"])}, True, "null")
        with open(target, "rb") as f:
            check(f.read() == b"posted", "the file after a posted write through a handle")
        expect_posted(driver, "plugin:fs|write_file", {"path": os.path.join(out, "other.png")}, b"x", 400,
                      "forbidden path: " + os.path.join(out, "other.png"))
        expect_posted(driver, "plugin:fs|read_text_file", {"path": target}, b"", 400,
                      "Command plugin:fs|read_text_file not allowed by ACL")
        fetched = driver.request("POST", "/execute/async", {"script": """
            const [done] = arguments;
            fetch("/.vorpin/call?cmd=get_platform_info").then(async (r) => done([r.status, await r.text()]));
        """, "args": []})
        check(fetched == [400, "a byte call is posted, not sent as GET"], f"a byte call fetched with GET: {fetched}")

        other = os.path.join(out, "other.png")
        for path in [other, os.path.join(out, "..", "label.png"), out]:
            expect(driver, "plugin:fs|write_file", {"path": path, "data": b64(b"x")}, False, "forbidden path: " + path)
        check(sorted(os.listdir(out)) == ["label.png"], f"files in the folder: {os.listdir(out)}")

        # The rest runs after the hand-over, on a page of the main window that
        # has no handlers of its own (the splash page's markup, loaded there).
        def shown_main():
            found = windows_by_label().get("main")
            return found if found is not None and map_state(found) == "IsViewable" else None

        wid = wait_for(shown_main, 15, "the main window shown")
        driver.request("POST", "/url", {"url": "vorpin://localhost/splashscreen.html"})

        # The frameless main window moves with a press in its page.
        driver.script("""
            window.__drag = null;
            document.addEventListener("mousedown", () => {
              window.addEventListener("vorpin:reply", function onReply(e) {
                const r = JSON.parse(e.detail);
                if (r.id !== 4000001) return;
                window.removeEventListener("vorpin:reply", onReply);
                window.__drag = r;
              });
              window.dispatchEvent(new CustomEvent("vorpin:call", { detail: JSON.stringify(
                { id: 4000001, cmd: "plugin:window|start_dragging", args: { label: "main" } }) }));
            }, { once: true });
            return null;""")
        x0, y0 = position(wid)[:2]
        xdotool("mousemove", str(x0 + 300), str(y0 + 20))
        xdotool("mousedown", "1")
        reply = wait_for(lambda: driver.script("return window.__drag"), 5, "start_dragging's reply")
        check(reply["ok"], f"start_dragging: {reply}")
        for step in range(1, 6):
            xdotool("mousemove", str(x0 + 300 + 30 * step), str(y0 + 20 + 20 * step))
        xdotool("mouseup", "1")
        moved = wait_for(lambda: position(wid) if position(wid)[:2] != (x0, y0) else None, 5, "the window to move")
        check(abs(moved[0] - (x0 + 150)) <= 2 and abs(moved[1] - (y0 + 100)) <= 2,
              f"the window moved from {(x0, y0)} to {moved}, not by (150, 100)")

        # A close request held by the page leaves the window open; going on closes it.
        listen(driver, "vorpin://close-requested", 11)
        expect(driver, "plugin:window|close", {"label": "main"}, True, "null")
        wait_for(lambda: len(events(driver, "vorpin://close-requested")) == 1, 5, "the close request")
        expect(driver, "close_window", {}, True, "null")  # the application command asks the page too
        wait_for(lambda: len(events(driver, "vorpin://close-requested")) == 2, 5, "the second close request")
        shell_caught_up(driver)
        check(map_state(wid) == "IsViewable", "a held close request closed the window")
        # (The view goes with the window, so nothing waits for the reply.)
        driver.script(CALL_LATER, "destroy", "plugin:window|destroy", {"label": "main"}, 300)
        wait_for(lambda: map_state(wid) is None, 5, "the window to go")
    finally:
        driver.stop()


def exit_code_session(sandbox, binary, name, steps):
    """Runs the program under a wrapper that keeps its exit code; `steps`
    drives the page; returns the code."""
    launcher, code_file = wrapper(sandbox, binary)
    driver = WebDriver(launcher, sandbox)
    try:
        driver.start()
        wait_for(lambda: driver.script("return document.readyState") == "complete", 10, "the main page loaded")
        steps(driver)
        return program_ended(driver, code_file, f"the exit ({name})")
    finally:
        driver.stop()


def test(sandbox, binary):
    test_session(sandbox, binary)

    # The listeners go with their page: after a new page loads, nothing holds
    # the close request, and the close of the last window ends the program.
    def close_after_reload(driver):
        wait_for(lambda: list(windows_by_label()) == ["main"], 15, "the hand-over to the main window")
        listen(driver, "vorpin://close-requested", 12)
        driver.request("POST", "/url", {"url": "vorpin://localhost/splashscreen.html"})
        driver.script(CALL_LATER, "close", "plugin:window|close", {"label": "main"}, 300)

    code = exit_code_session(sandbox, binary, "close", close_after_reload)
    check(code == 0, f"exit code after the last window closed: {code}")

    code = exit_code_session(sandbox, binary, "quit",
                             lambda driver: driver.script(CALL_LATER, "quit", "quit_app", {}, 300))
    check(code == 0, f"exit code of quit_app: {code}")


if __name__ == "__main__":
    main(test)
