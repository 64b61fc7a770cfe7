#!/usr/bin/env python3
"""The user guide and the about box on the real program through WebKit's
WebDriver, opened from the sidebar (and the about box on the back end's
show-about event), the guide telling of the window's own controls: neither closes on Escape or on the dimmed area, the about
box's version line is the program's configured version and its link reaches
the user's default browser (a recording browser registered for web addresses
in the test user's folders), which no text but a web address reaches. Then every language, chosen in the sidebar's
language picker, with every text of the header, sidebar and size bar inside
its box; in Japanese, Thai, Hindi, Malay and German also the two dialogs and
the label set-up, pictured in the output folder. The last language is still
chosen after a restart.

Usage: help_about_test.py PATH-TO-vorpin OUTPUT-FOLDER"""

import json
import os
import stat

from window.checks import check, wait_for
from window.editor import Editor
from window.keys import ESCAPE
from window.program import main
from window.webdriver import WebDriver

SITE = "https://vorpin.app/"
# The languages pictured, by code and name in the picker; the last one is kept over the restart.
PICTURED = [("ja-JP", "日本語"), ("th-TH", "ภาษาไทย"), ("hi-IN", "हिन्दी"), ("ms-MY", "Bahasa Melayu"), ("de-DE", "Deutsch")]
# The others, checked for cut-off texts in the window only.
OTHERS = [("zh-CN", "简体中文"), ("fr-FR", "Français"), ("zh-TW", "繁體中文"), ("es-ES", "Español"), ("ko-KR", "한국어"),
          ("pt-PT", "Português"), ("vi-VN", "Tiếng Việt"), ("id-ID", "Bahasa Indonesia"), ("en-US", "English")]

# Every text node of the regions that is cut off, as (region, text, problem):
# one that reaches outside its region or an ancestor that clips it (past a
# scrolling one, only its sides count).
CUT_OFF_TEXTS_JS = """
const problems = [];
for (const region of document.querySelectorAll(arguments[0])) {
  const name = region.getAttribute('data-testid') || region.getAttribute('aria-label') || region.tagName;
  const walker = document.createTreeWalker(region, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = node.textContent.trim();
    if (!text || node.parentElement.closest('.sr-only')) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    const r = range.getBoundingClientRect();
    if (r.width === 0 && r.height === 0) continue;
    // Rows below a scrolling box's bottom are scrolled to, not cut off.
    let scrolled = false;
    for (let box = node.parentElement; box; box = box.parentElement) {
      const style = getComputedStyle(box);
      const clipX = style.overflowX !== 'visible' || box === region;
      scrolled = scrolled || style.overflowY === 'auto' || style.overflowY === 'scroll';
      const clipY = !scrolled && (style.overflowY !== 'visible' || box === region);
      const b = box.getBoundingClientRect();
      if (clipX && (r.left < b.left - 1 || r.right > b.right + 1)) {
        problems.push([name, text, `sides ${r.left.toFixed(1)}..${r.right.toFixed(1)} beyond ${b.left.toFixed(1)}..${b.right.toFixed(1)} of ${box.className}`]);
        break;
      }
      if (clipY && (r.top < b.top - 1 || r.bottom > b.bottom + 1)) {
        problems.push([name, text, `rows ${r.top.toFixed(1)}..${r.bottom.toFixed(1)} beyond ${b.top.toFixed(1)}..${b.bottom.toFixed(1)} of ${box.className}`]);
        break;
      }
      if (box === region) break;
    }
  }
}
return problems;
"""
FRAME_REGIONS = "[data-testid=header-bar], [data-testid=sidebar], [data-testid=size-zoom-bar]"


def register_recording_browser(sandbox):
    """Makes a script that records its arguments the test user's default program for web addresses;
    returns the folder its recordings land in."""
    out = os.path.join(sandbox.root, "browser-out")
    os.makedirs(out)
    browser = os.path.join(sandbox.root, "record-browser")
    with open(browser, "w") as f:
        f.write(f"#!/bin/sh\nprintf '%s\\n' \"$@\" > '{out}/.arg.'$$ && mv '{out}/.arg.'$$ '{out}/arg.'$$\n")
    os.chmod(browser, stat.S_IRWXU)
    apps = os.path.join(sandbox.dirs["data"], "applications")
    os.makedirs(apps)
    with open(os.path.join(apps, "vorpin-test-browser.desktop"), "w") as f:
        f.write(f"[Desktop Entry]\nType=Application\nName=Recording Browser\nExec={browser} %u\n"
                "MimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n")
    with open(os.path.join(sandbox.dirs["config"], "mimeapps.list"), "w") as f:
        f.write("[Default Applications]\nx-scheme-handler/https=vorpin-test-browser.desktop\n"
                "x-scheme-handler/http=vorpin-test-browser.desktop\n")
    return out


def recordings(out):
    found = []
    for name in sorted(os.listdir(out)):
        if name.startswith("arg."):
            with open(os.path.join(out, name)) as f:
                found.append(f.read().splitlines())
    return found


class Guide(Editor):
    def dialog_open(self, label):
        return self.js("return !!document.querySelector(`[role=dialog][aria-label='${arguments[0]}']`)", label)

    def wait_dialog(self, label, shown=True):
        wait_for(lambda: self.dialog_open(label) == shown, 10, f"the dialog {label} {'open' if shown else 'closed'}")

    def press_overlay(self):
        """A click on the dimmed area at the window's top-left corner, beside every dialog box."""
        self.actions([{"type": "pointerMove", "x": 8, "y": 8, "origin": "viewport"},
                      {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}])
        self.release()

    def stays_open(self, label):
        """Escape and a click beside the box leave the dialog open (checked after a round trip to the page,
        which the key and pointer events reach first)."""
        self.keys(ESCAPE)
        self.press_overlay()
        self.settle()
        check(self.dialog_open(label), f"the dialog {label} closed on Escape or the dimmed area")

    def cut_off_texts(self, regions):
        return self.js(CUT_OFF_TEXTS_JS, regions)


# Texts the page's opener refuses, with the reason it answers; the browser is not started for any.
REFUSED = [
    ("-h", 'it starts with "-", as a program\'s option does'),
    ("--new-window=x", 'it starts with "-", as a program\'s option does'),
    ("--renderer-cmd-prefix=touch", 'it starts with "-", as a program\'s option does'),
    ("javascript:window.__pwned=1", 'its scheme "javascript:" is not a web address\'s'),
    ("file:///etc/passwd", 'its scheme "file:" is not a web address\'s'),
    ("mailto:someone@example.com", 'its scheme "mailto:" is not a web address\'s'),
    ("vorpin.app/about", "it is not an absolute address (it has no scheme)"),
    ("https:vorpin.app", 'it names no host ("//" does not follow the scheme)'),
    ("https://", "it names no host"),
    ("https://vorpin.app/a b", "it holds a space or a control character"),
]


def openers_take_web_addresses_only(page, out):
    """The page's opener, called through the bridge: each refused text answers its reason and starts
    nothing; an https: address arrives unchanged (after the refused ones, so a start for any of them
    would be recorded before it)."""
    for text, reason in REFUSED:
        reply = page.d.invoke("open_url_in_browser", {"url": text})
        expected = f"Refused to open the address: {reason}; only absolute http: and https: addresses open in the browser"
        check(not reply["ok"] and reply["text"] == expected, f"open_url_in_browser {text!r}: {reply}")
        print(f"open_url_in_browser {text!r}: {reply['text']}", flush=True)
    accepted = "https://vorpin.app/a?b=1&c=%41#d"
    reply = page.d.invoke("open_url_in_browser", {"url": accepted})
    check(reply["ok"] and reply["text"] == "null", f"open_url_in_browser {accepted!r}: {reply}")
    wait_for(lambda: len(recordings(out)) == 2, 20, "the browser to start again")
    check(sorted(recordings(out)) == sorted([[SITE], [accepted]]), f"the browser got {recordings(out)}")


def about_box(page, out):
    configured = page.d.invoke("plugin:app|version")
    check(configured["ok"], f"the configured version: {configured}")
    version = json.loads(configured["text"])

    page.press("About")
    page.wait_dialog("Vorpin")
    line = page.js("return document.querySelector('[data-testid=about-version]').textContent")
    check(line == f"Version {version}", f"version line {line!r}, configured {version!r}")
    page.stays_open("Vorpin")

    page.press_in_dialog("vorpin.app")
    wait_for(lambda: recordings(out), 20, "the browser to start")
    check(recordings(out) == [[SITE]], f"the browser got {recordings(out)}")
    openers_take_web_addresses_only(page, out)
    page.press_in_dialog("Close")
    page.wait_dialog("Vorpin", shown=False)

    # The back end's own request, as its application menu makes it.
    reply = page.d.invoke("show_about_window")
    check(reply["ok"], f"show_about_window: {reply}")
    page.wait_dialog("Vorpin")
    page.press_in_dialog("Close")
    page.wait_dialog("Vorpin", shown=False)


def user_guide(page):
    page.press("User Guide")
    page.wait_dialog("User Guide")
    rows = page.js("""
        return [...document.querySelectorAll('[data-testid=shortcut-rows] > *')].map((row) => {
          const caption = row.querySelector('kbd');
          return [caption.firstElementChild.firstChild.nodeName.toLowerCase(), caption.textContent,
                  row.lastElementChild.textContent];
        });""")
    check(len(rows) == 19, f"{len(rows)} shortcut rows")
    check(rows[0] == ["svg", "Scroll", "Zoom in/out canvas"], f"first row {rows[0]}")
    check(rows[3] == ["#text", "Shift +Click", "Select multiple objects"], f"fourth row {rows[3]}")
    check(rows[18][1:] == ["Ctrl + /", "Open this help dialog"], f"last row {rows[18]}")
    # The answers tell of the window's own controls: the sidebar's entries, the header's buttons.
    guide = page.js("return document.querySelector('[role=dialog][aria-label=\"User Guide\"]').textContent")
    for gone in ("File menu", "WebUSB", "click and drag on the canvas to create"):
        check(gone not in guide, f"the user guide speaks of {gone!r}")
    for named, control in (("Export button in the header", "Export"), ("Print button in the header", "Print")):
        check(named in guide, f"the user guide does not name the {named}")
        check(page.js("return !!document.querySelector(`header button[title='${arguments[0]}']`)", control),
              f"the header has no {control} button")
    page.stays_open("User Guide")
    page.press_in_dialog("Close")
    page.wait_dialog("User Guide", shown=False)


def languages(page, out_dir):
    current = "English"
    for code, name in OTHERS:
        page.choose_language(current, code, name)
        current = name
        problems = page.cut_off_texts(FRAME_REGIONS)
        check(not problems, f"{code}: texts cut off:\n" + "\n".join(map(str, problems)))
    for code, name in PICTURED:
        page.choose_language(current, code, name)
        current = name
        page.screenshot(os.path.join(out_dir, f"main-{code}.png"))
        problems = page.cut_off_texts(FRAME_REGIONS)
        # The user guide and the logo (about), the sidebar's last and first entries, and the size bar's
        # set-up button, by their tooltips.
        entries = page.js("return [...document.querySelectorAll('[data-testid=sidebar] button[title]')].map((b) => b.title)")
        setup = page.js("return document.querySelector('[data-testid=size-zoom-bar] button[title]').title")
        for shot, entry in (("help", entries[-1]), ("about", entries[0]), ("setup", setup)):
            page.press(entry)
            wait_for(lambda: page.js("return !!document.querySelector('[role=dialog][aria-modal]')"), 10,
                     f"the dialog of {entry}")
            page.settle()
            page.screenshot(os.path.join(out_dir, f"{shot}-{code}.png"))
            problems += page.cut_off_texts("[role=dialog][aria-modal]")
            if shot == "help":
                pointers = page.js("return [...document.querySelectorAll('[data-testid=shortcut-rows] kbd')]"
                                   ".slice(0, 4).map((k) => k.querySelectorAll('svg').length)")
                check(pointers == [1, 1, 1, 1], f"{code}: pointer icons of the mouse rows {pointers}")
                page.js("document.querySelector('[data-testid=shortcut-rows]').scrollIntoView(); return null")
                page.settle()
                page.screenshot(os.path.join(out_dir, f"help-shortcuts-{code}.png"))
            if shot == "setup":
                page.keys(ESCAPE)
            else:
                page.click(page.find('//*[@role="dialog"]//button[@aria-label]'))
            wait_for(lambda: page.js("return !document.querySelector('[role=dialog]')"), 10, f"{shot} to close")
        check(not problems, f"{code}: texts cut off:\n" + "\n".join(map(str, problems)))
        print(f"{code}: ok", flush=True)


def test(sandbox, binary, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    out = register_recording_browser(sandbox)
    # The machine's fonts, for the scripts of every language; no session bus, so the browser's start
    # is not announced on one (GIO would otherwise start a bus for it).
    env = {"FONTCONFIG_FILE": "/etc/fonts/fonts.conf",
           "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(sandbox.root, "no-bus")}
    driver = WebDriver(binary, sandbox, **env)
    try:
        driver.start()
        page = Guide(driver)
        page.wait_ready()
        about_box(page, out)
        print("about_box: ok", flush=True)
        user_guide(page)
        print("user_guide: ok", flush=True)
        languages(page, out_dir)
        driver.end()

        # The language chosen last is the page's language after a restart.
        driver.start()
        page.wait_ready()
        code, name = PICTURED[-1]
        page.find('//*[@data-testid="sidebar"]//*[normalize-space(text())="Datei"]')
        page.find(f'//*[@data-testid="sidebar"]//button[@title="{name}"]')
        stored = page.js("return localStorage.getItem('app_language')")
        check(stored == code, f"stored language after the restart {stored!r}")
        print("restart: ok", flush=True)
        driver.end()
    finally:
        driver.stop()


if __name__ == "__main__":
    main(test)
