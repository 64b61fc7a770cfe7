#!/usr/bin/env python3
"""What a design may hold, on the real program: a design file and a stored
label holding a value nested 50,000 deep are refused with their message and
the open design stays, saving as before; a text of a million characters,
imported, opened from the store and pasted into a text being edited
(the paste event handed the text), is cut
at 10,000 characters with its message, while the page never goes a second
without a frame (the longest gap between frames is printed).

usage: content_bounds_test.py PATH-TO-vorpin PATH-TO-vorpin-invoke
"""

import json
import os

from window.canvas import PX_PER_MM, CanvasPage
from window.checks import check, wait_for
from window.files import Store
from window.open_dialog import DIALOG, RECT, OpenDialogPage, stage_text
from window.program import main
from window.webdriver import session

DEEP = 50_000
LONG = 1_000_000
TEXT_LIMIT = 10_000
# The longest a task may hold the page.
LONGEST_GAP_MS = 1000

DEEP_MESSAGE = "The design nests its values more than 64 levels deep, deeper than a save can write; it was not loaded."
CUT_WARNING = ("Open Warning", "Design loaded: 1 of 1 shapes were dropped or changed.")

# The longest gap between two frames of the page since the last call (WebKit reports no long tasks).
GAPS = """
if (!window.__gaps) {
  window.__gaps = {longest: 0, last: performance.now()};
  const tick = (now) => {
    const g = window.__gaps;
    g.longest = Math.max(g.longest, now - g.last);
    g.last = now;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}
const longest = window.__gaps.longest;
window.__gaps.longest = 0;
return longest;
"""


def deep_value(depth):
    return "[" * depth + "]" * depth


def long_text():
    return ("Lorem ipsum dolor sit amet, " * (LONG // 28 + 1))[:LONG]


def text_shape(text):
    return {"id": "long", "type": "text", "x": 60, "y": 30, "width": 100, "height": 20, "fontSize": 10,
            "wrap": "word", "text": text}


def design_file(path, node_json):
    """A design file of one node, written as text so that a value of any depth goes in as it is."""
    with open(path, "w") as out:
        out.write('{"className":"Stage","attrs":{"width":%s,"height":%s},"children":[{"className":"Layer",'
                  '"attrs":{},"children":[%s]}],"labelProperties":{"name":"File","labelWidth":60,"labelHeight":30}}'
                  % (60 * PX_PER_MM, 30 * PX_PER_MM, node_json))


def deep_node():
    return '{"className":"Rect","attrs":{"id":"deep","type":"rectangle","x":5,"y":5,"width":10,"height":10,' \
           '"note":%s}}' % deep_value(DEEP)


def after_frames(ui):
    """The longest gap between frames since the last look, once the page has settled."""
    ui.settle()
    return ui.js(GAPS)


def deep_content(ui, folder):
    ui.seed("Keep", "KEEP000001")
    ui.open()
    ui.click(ui.card("Keep"))
    ui.wait_toast('Successfully loaded "Keep"')
    wait_for(lambda: ui.shown(DIALOG) is None, 10, "the dialog to close")
    ui.wait_no_message_box()
    kept = ui.design()

    path = os.path.join(folder, "deep.json")
    design_file(path, deep_node())
    ui.seed("Deep", "DEEP000001", content=stage_text(50, 30, [RECT])[:-4] + "," + deep_node() + "]}]}")
    for what, choose in [("the file", lambda: ui.import_file(path)), ("the stored label", lambda: ui.click(ui.card("Deep")))]:
        ui.open()
        choose()
        got = ui.error_box()
        check(got == ("Open Failed", DEEP_MESSAGE), f"{what}: the box {got}")
        ui.close()
        check(ui.design() == kept, f"{what} changed the open design: {ui.design()}")
        print(f"{what} nested {DEEP} deep: refused, the open design kept", flush=True)

    # The design kept saves as before.
    ui.wait_no_message_box()
    ui.click(ui.header_button("Save"))
    ui.wait_toast('Design "Keep" updated successfully!')
    check(ui.store.sql("SELECT count(*) FROM labels WHERE key = 'KEEP000001'") == ["1"], "the save did not reach the store")


def loaded_text(ui):
    return ui.js("const s = window.vorpinEditor.designStore.getState().shapes.find((s) => s.id === 'long');"
                 "return s ? s.text : null")


def long_text_loaded(ui, folder):
    text = long_text()
    path = os.path.join(folder, "long.json")
    design_file(path, json.dumps({"className": "Rect", "attrs": text_shape(text)}))
    # Too long for a command's argument: the row is seeded short and its content put in place by the store's own shell.
    ui.seed("Long", "LONG000001", width=60, height=30)
    stored = os.path.join(folder, "long-content.json")
    with open(stored, "w") as out:
        out.write(stage_text(60, 30, [text_shape(text)]))
    ui.store.sql(f"UPDATE labels SET content = CAST(readfile('{stored}') AS TEXT) WHERE key = 'LONG000001'")
    for what, choose in [("imported", lambda: ui.import_file(path)), ("opened", lambda: ui.click(ui.card("Long")))]:
        ui.js("window.vorpinEditor.designStore.getState().loadDesign([]); return null")
        ui.open()
        after_frames(ui)
        choose()
        got = ui.error_box()
        check(got == CUT_WARNING, f"a text of {LONG} characters {what}: the box {got}")
        wait_for(lambda: loaded_text(ui) is not None, 30, "the text loaded")
        check(loaded_text(ui) == text[:TEXT_LIMIT], f"{what}: the text holds {len(loaded_text(ui))} characters")
        longest = after_frames(ui)
        print(f"a text of {LONG} characters {what}: cut at {TEXT_LIMIT}, longest gap between frames {longest:.0f} ms",
              flush=True)
        check(longest < LONGEST_GAP_MS, f"{what}: the page went {longest:.0f} ms without a frame")


def long_text_pasted(ui, canvas):
    ui.js("window.vorpinEditor.designStore.getState().loadDesign([arguments[0]]); return null",
          text_shape("Short"))
    canvas.settle()
    record = canvas.record("long")
    left, top = record["x"] - record["width"] / 2, record["y"] - record["height"] / 2
    canvas.double_click(*canvas.screen(left + 4, top + 4))
    wait_for(canvas.editor_open, 5, "the text editor")
    after_frames(ui)
    # The paste of a million characters, as the editor gets it. (Under the tests' bare X server the web view's
    # copy does not reach the clipboard, so the paste event is handed the text itself.)
    ui.js("const data = new DataTransfer(); data.setData('text/plain', arguments[0]);"
          "document.activeElement.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true,"
          " cancelable: true})); return null", long_text())
    got = ui.warning_box()
    check(got == ("Text Cut", f"The pasted text was cut at {TEXT_LIMIT} characters, the most a text can hold."),
          f"the paste: the box {got}")
    wait_for(lambda: len(loaded_text(ui)) == TEXT_LIMIT, 10, "the cut text in the store")
    check(loaded_text(ui) == long_text()[:TEXT_LIMIT], "the pasted text is not the clipboard's start")
    longest = after_frames(ui)
    print(f"a paste of {LONG} characters: cut at {TEXT_LIMIT}, longest gap between frames {longest:.0f} ms", flush=True)
    check(longest < LONGEST_GAP_MS, f"the paste: the page went {longest:.0f} ms without a frame")


def test(sandbox, binary, invoke_binary):
    with session(binary, sandbox) as driver:
        canvas = CanvasPage(driver)
        canvas.wait_ready()
        ui = OpenDialogPage(driver, Store(sandbox, invoke_binary))
        ui.js(GAPS)
        deep_content(ui, sandbox.root)
        long_text_loaded(ui, sandbox.root)
        long_text_pasted(ui, canvas)


if __name__ == "__main__":
    main(test)
