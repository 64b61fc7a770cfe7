#!/usr/bin/env python3
"""Outside text on the real program: a stored label named with markup,
opened, duplicated, saved and updated from the window, and a design file
whose file name carries markup, imported; every message box shows the
characters, the flag the markup would set stays unset and no label is
deleted. Then the pages' content-security policy: the header of the served
page, markup put into the document that cannot run its inline handler, and
a fetch to a listener on 127.0.0.1 that never arrives. Last, design files
over the import's limits (a million shapes; 10,001 shapes) answer their
error while the window keeps answering scripts (the figures are printed).

usage: outside_text_test.py PATH-TO-vorpin PATH-TO-vorpin-invoke
"""

import http.server
import json
import os
import threading
import time

from window.canvas import CanvasPage
from window.checks import check, wait_for
from window.files import Store
from window.keys import ENTER
from window.open_dialog import OpenDialogPage
from window.program import main
from window.webdriver import WebDriver

HOSTILE = '<img src=x onerror="window.__pwned=1">Shelf'
SAVED = '<img src=x onerror="window.__pwned=2">Saved'
FILE_NAME = '<img src=x onerror="window.__pwned=3">design.json'


# Records the title of every message box the page shows, and whether one held an image: a toast
# lives 2 s, which a look now and then can miss on a loaded machine.
WATCH_BOXES = """
if (!window.__boxTitles) {
  window.__boxTitles = [];
  window.__boxMarkup = false;
  new MutationObserver(() => {
    for (const title of document.querySelectorAll(".swal2-title")) {
      const text = title.textContent;
      if (text && window.__boxTitles[window.__boxTitles.length - 1] !== text) window.__boxTitles.push(text);
      if (title.querySelector("img")) window.__boxMarkup = true;
    }
  }).observe(document.body, { childList: true, subtree: true, characterData: true });
}
return null;
"""


def wait_box(ui, title):
    """Waits until a message box has shown `title` as its text."""
    ui.d.script(WATCH_BOXES)
    wait_for(lambda: title in ui.d.script("return window.__boxTitles"), 20, f"a box titled {title!r}")
    check(not ui.d.script("return window.__boxMarkup"), "a box's title held an image")


def unflagged(ui):
    check(ui.d.script("return window.__pwned === undefined"), f"the markup ran: __pwned = {ui.d.script('return window.__pwned')}")


def stored_names(ui):
    return sorted(ui.store.sql("SELECT name FROM labels"))


def hostile_label(ui):
    ui.d.script(WATCH_BOXES)
    ui.seed(HOSTILE, "HOSTILE001")
    ui.seed("Keep me", "KEEPME0001")
    ui.open()
    ui.click(ui.card(HOSTILE))
    wait_box(ui, f'Successfully loaded "{HOSTILE}"')
    unflagged(ui)

    ui.open()
    ui.card_button(HOSTILE, "Duplicate")
    wait_box(ui, f'Duplicated "{HOSTILE} (Copy)" as new label')
    unflagged(ui)

    # The copy is a new design: Save names it first.
    ui.wait_no_message_box()
    ui.click(ui.header_button("Save"))
    ui.type_name("Save New Design", SAVED)
    ui.keys(ENTER)
    wait_box(ui, f'Design "{SAVED}" saved successfully!')
    unflagged(ui)

    ui.wait_no_message_box()
    ui.click_text("//button[@aria-label='Add Text']", "the sidebar's Add Text entry")
    wait_for(lambda: ui.design()["unsaved"], 10, "the added text")
    ui.click(ui.header_button("Save"))
    wait_box(ui, f'Design "{SAVED}" updated successfully!')
    unflagged(ui)
    names = stored_names(ui)
    check(names == sorted([HOSTILE, "Keep me", SAVED]), f"the store holds {names}")


def hostile_file_name(ui, folder):
    path = os.path.join(folder, FILE_NAME)
    with open(path, "w") as out:
        json.dump({"className": "Stage", "attrs": {"width": 189, "height": 113},
                   "children": [{"className": "Layer", "children": []}]}, out)
    ui.open()
    ui.import_file(path)
    wait_box(ui, f"Successfully loaded design from {FILE_NAME}")
    unflagged(ui)
    names = stored_names(ui)
    check(names == sorted([HOSTILE, "Keep me", SAVED]), f"the store holds {names}")


class Listener:
    """A loopback HTTP listener that counts the requests it gets."""

    def __init__(self):
        hits = self.hits = []

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                hits.append(self.path)
                self.send_response(200)
                self.send_header("Access-Control-Allow-Origin", "*")
                self.end_headers()
                self.wfile.write(b"reached")

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


# Puts markup with an inline handler into the document and waits for both the image's error, which
# would have run the handler, and the policy's report of the handler it refused.
INLINE_HANDLER = """
const done = arguments[arguments.length - 1];
const violations = [];
let failed = false;
const finish = () => { if (failed && violations.length) done({ violations, pwned: window.__pwned ?? null }); };
document.addEventListener("securitypolicyviolation", (e) => { violations.push(e.violatedDirective); finish(); });
const holder = document.createElement("div");
holder.innerHTML = '<img id="__probe" src="data:," onerror="window.__pwned=4">';
holder.firstChild.addEventListener("error", () => { failed = true; finish(); });
document.body.append(holder);
"""

# A fetch from the page: the answer's status and text, or the error's name once the policy has
# reported the refused connection.
FETCH = """
const [url, done] = arguments;
const violations = [];
let error = null;
const finish = () => { if (error && violations.length) done({ error, violations }); };
document.addEventListener("securitypolicyviolation", (e) => { violations.push(e.violatedDirective); finish(); });
fetch(url).then(async (r) => done({ status: r.status, text: await r.text(), violations }),
                (e) => { error = e.name; finish(); });
"""

# The served main page's policy header, read from the page's own request for it.
POLICY_HEADER = """
const done = arguments[0];
fetch("/index.html").then((r) => done(r.headers.get("Content-Security-Policy")), (e) => done("failed: " + e));
"""


def page_policy(ui, listener):
    header = ui.d.request("POST", "/execute/async", {"script": POLICY_HEADER, "args": []})
    print(f"policy header of /index.html: {header}", flush=True)
    check(header and header.startswith("default-src 'self'; script-src 'self' 'sha256-"), f"the header is {header!r}")
    for part in ("connect-src 'self' vorpin://localhost", "style-src 'self'", "'nonce-"):
        check(part in header, f"the header lacks {part!r}")
    check("unsafe" not in header, f"the header allows unsafe sources: {header}")

    inline = ui.d.request("POST", "/execute/async", {"script": INLINE_HANDLER, "args": []})
    print(f"inline handler: {inline}", flush=True)
    check(inline["pwned"] is None, f"the inline handler ran: {inline}")
    check(any(v.startswith("script-src") for v in inline["violations"]), f"no script violation: {inline}")

    url = f"http://127.0.0.1:{listener.port}/from-the-page"
    reached = ui.d.request("POST", "/execute/async", {"script": FETCH, "args": [url]})
    print(f"fetch {url}: {reached}", flush=True)
    check(reached.get("error") == "TypeError" and "connect-src" in reached["violations"], f"the fetch: {reached}")
    check(listener.hits == [], f"the listener was reached: {listener.hits}")
    own = ui.d.request("POST", "/execute/async", {"script": FETCH, "args": ["/icon.png"]})
    check(own.get("status") == 200, f"the page's own origin: {own}")
    unflagged(ui)


def shapes_file(path, count):
    """A design file of `count` small rectangles."""
    with open(path, "w") as out:
        out.write('{"className":"Stage","attrs":{"width":189,"height":113},"children":[{"className":"Layer",'
                  '"children":[')
        out.write(",".join(f'{{"className":"Rect","attrs":{{"id":"r{i}","type":"rectangle","x":5,"y":5,'
                           f'"width":4,"height":4}}}}' for i in range(count)))
        out.write("]}]}")
    return os.path.getsize(path)


def over_the_limits(ui, folder):
    cases = [(1_000_000, "million.json"), (10_001, "many.json")]
    for count, name in cases:
        size = shapes_file(os.path.join(folder, name), count)
        ui.open()
        before = ui.design()
        chosen = time.monotonic()
        ui.import_file(os.path.join(folder, name))
        started = time.monotonic()
        # The window answers a script throughout, until the error shows.
        popup = "//div[contains(@class,'swal2-popup') and contains(@class,'swal2-icon-error')]"
        slowest = 0.0
        while True:
            asked = time.monotonic()
            shown = ui.d.script("return !!document.querySelector('.swal2-popup.swal2-icon-error')")
            slowest = max(slowest, time.monotonic() - asked)
            if shown:
                break
            check(time.monotonic() - started < 120, f"{name}: no error box")
        answered = time.monotonic() - started
        ui.wait_shown(popup, "the error box")
        got = ui.error_box()
        expected = (("Open Failed", f"The file is {size / 1048576:.1f} MB; a design file may be at most 20.0 MB.")
                    if size > 20 * 1048576 else
                    ("Open Failed", f"The design holds {count} shapes; at most 10000 can be loaded."))
        check(got == expected, f"{name}: the error box {got}")
        check(ui.design() == before, f"{name} changed the design")
        print(f"import {name} ({count} shapes, {size} bytes): file handed over in {started - chosen:.3f} s, "
              f"error after {answered:.3f} s more, slowest script answer {slowest:.3f} s", flush=True)
        ui.close()


def test(sandbox, binary, invoke_binary):
    listener = Listener()
    driver = WebDriver(binary, sandbox)
    try:
        driver.start()
        CanvasPage(driver).wait_ready()
        ui = OpenDialogPage(driver, Store(sandbox, invoke_binary))
        hostile_label(ui)
        print("a label named with markup: ok", flush=True)
        hostile_file_name(ui, sandbox.root)
        print("a file named with markup: ok", flush=True)
        page_policy(ui, listener)
        print("the page's policy: ok", flush=True)
        over_the_limits(ui, sandbox.root)
        print("imports over the limits: ok", flush=True)
        driver.end()
    finally:
        driver.stop()
        listener.stop()


if __name__ == "__main__":
    main(test)
