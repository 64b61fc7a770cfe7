#!/usr/bin/env python3
"""Saving a label on the real program, the way a user does: the header's
Save button names and stores a new design (read back with vorpin-invoke
list_labels and sqlite3: one row, its compact stage tree, a 200 px wide
thumbnail), Ctrl+S after a nudge updates the same row, a rename in the
header marks the design changed. Closing the window with unsaved changes
shows the prompt: Cancel keeps the window, Save & Continue stores the
change and quits, Don't Save quits and stores nothing, and Save & Continue
on a new design names it first.

usage: save_test.py PATH-TO-vorpin PATH-TO-vorpin-invoke
"""

import base64
import json
import struct

from window.canvas import CanvasPage
from window.checks import check, wait_for
from window.files import FilesPage, Store, open_design
from window.keys import ARROW_RIGHT, CONTROL, ESCAPE
from window.program import alive, main, wrapper
from window.webdriver import WebDriver, program_ended
from window.x11 import map_state, request_close, windows_by_label


SAVE_NEW = "Save New Design"
PROMPT = "Unsaved Changes"
SHAPES = [
    {"id": "box", "type": "rectangle", "x": 60.5, "y": 40.25, "width": 50, "height": 30, "fill": "#000000"},
    {"id": "ring", "type": "circle", "x": 130, "y": 60, "width": 40, "height": 40, "stroke": "#000000",
     "strokeWidth": 3},
    {"id": "hidden", "type": "rectangle", "x": 20, "y": 20, "width": 10, "height": 10, "visible": False},
    {"id": "words", "type": "text", "x": 90, "y": 90, "width": 80, "height": 20, "text": "Shelf ABC"},
]


def png_size(data_url):
    check(data_url.startswith("data:image/png;base64,"), f"the thumbnail is {data_url[:40]!r}")
    png = base64.b64decode(data_url.split(",", 1)[1])
    return struct.unpack(">II", png[16:24])


def stage_text(ui):
    """The compact stage tree of the open document, built apart from the page's own writer."""
    # As JSON text: WebDriver's own answer does not keep the records' field order.
    state = json.loads(ui.d.script("const s = window.vorpinEditor.designStore.getState();"
                                   "return JSON.stringify({shapes: s.shapes, size: s.canvasSizePixels})"))
    tree = {"className": "Stage", "attrs": {"width": state["size"]["width"], "height": state["size"]["height"]},
            "children": [{"className": "Layer", "attrs": {}, "children": [
                {"className": "Image" if s["type"] in ("barcode", "qrcode", "image") else "Rect", "attrs": s}
                for s in state["shapes"]]}]}
    return json.dumps(tree, separators=(",", ":"), ensure_ascii=False), state["shapes"]


def first_save(ui, store):
    ui.click(ui.header_button("Save"))
    ui.wait_dialog(SAVE_NEW)
    check(ui.field_value(SAVE_NEW) == "rectangle_50x30", f"the proposed name is {ui.field_value(SAVE_NEW)!r}")
    # A name of blanks only cannot be confirmed.
    ui.type_name(SAVE_NEW, "   ")
    check(ui.prop(ui.button(SAVE_NEW, "Save"), "disabled"), "Save is enabled for a blank name")
    ui.type_name(SAVE_NEW, "Shelf A")
    ui.click(ui.button(SAVE_NEW, "Save"))
    ui.wait_toast('Design "Shelf A" saved successfully!')
    ui.dialog_gone(SAVE_NEW)
    [row] = store.rows()
    listed = store.list_labels()
    # A summary is [id, name, description, key, width, height, thumbnail, updated_at].
    check(listed[1] == 1 and listed[0][0][:6] == [row["id"], "Shelf A", "shelf abc", row["key"], 50.0, 30.0],
          f"list_labels answers {str(listed)[:300]}")
    content, shapes = stage_text(ui)
    check(row["content"] == content, f"the stored content\n{row['content']}\nis not\n{content}")
    check((row["name"], row["description"], row["width"], row["height"], row["shape_type"], row["margin"]) ==
          ("Shelf A", "shelf abc", 50.0, 30.0, "rectangle", 0.0), f"the row holds {row}")
    check(png_size(row["thumbnail"]) == (200, 120), f"the thumbnail is {png_size(row['thumbnail'])}")
    g = ui.globals()
    check(g == {"designId": row["id"], "designKey": row["key"], "labelName": "Shelf A", "isNewDesign": False,
                "unsaved": False}, f"after the save the page holds {g}")
    check(ui.header_title().startswith("Shelf A ("), f"the header shows {ui.header_title()!r}")
    return row


def update_with_ctrl_s(ui, store, first):
    ui.d.script("window.vorpinEditor.designStore.getState().selectShape('box'); return null")
    ui.keys(ARROW_RIGHT)  # nudges the selection
    wait_for(lambda: ui.globals()["unsaved"], 10, "the nudge to mark the design changed")
    ui.keys((CONTROL, "s"))
    ui.wait_toast('Design "Shelf A" updated successfully!')
    [row] = store.rows()
    content, shapes = stage_text(ui)
    box = next(s for s in shapes if s["id"] == "box")
    check(row["id"] == first["id"] and row["key"] == first["key"] and row["content"] == content,
          f"the update made {row}")
    check(box["x"] != 60.5 and row["updated_at"] >= first["updated_at"], f"the nudged box is at {box['x']}")
    check(not ui.globals()["unsaved"], "the design is still marked changed after the update")


def rename(ui, name):
    ui.rename(name)
    check(ui.globals()["unsaved"] and ui.globals()["labelName"] == name, f"after the rename {ui.globals()}")


def shown_main():
    """The main window's id once it is shown and the splash window has gone."""
    main_id = wait_for(lambda: windows_by_label().get("main"), 20, "the main window")
    wait_for(lambda: map_state(main_id) == "IsViewable", 20, "the main window shown")
    wait_for(lambda: "splashscreen" not in windows_by_label(), 20, "the splash window to go")
    return main_id


def prompt_on_close(ui, main_id):
    request_close(main_id)
    ui.wait_dialog(PROMPT)
    check(map_state(main_id) == "IsViewable", "the window closed behind the prompt")


def start_again(sandbox, launcher):
    """The program started anew under a driver of its own, the shapes loaded."""
    driver = WebDriver(launcher, sandbox)
    driver.start()
    canvas = CanvasPage(driver)
    canvas.wait_ready()
    main_id = shown_main()
    canvas.load(SHAPES)
    return driver, FilesPage(driver), main_id


def test(sandbox, binary, invoke_tool):
    launcher, code_file = wrapper(sandbox, binary)
    driver = WebDriver(launcher, sandbox)
    store = Store(sandbox, invoke_tool)
    try:
        canvas, ui = open_design(driver, SHAPES)
        first = first_save(ui, store)
        print("first_save: ok", flush=True)
        update_with_ctrl_s(ui, store, first)
        print("update_with_ctrl_s: ok", flush=True)
        rename(ui, "Shelf B")
        print("rename: ok", flush=True)

        # Cancel (and Escape) keep the window and the change; the next close asks again.
        main_id = shown_main()
        prompt_on_close(ui, main_id)
        ui.click(ui.button(PROMPT, "Cancel"))
        ui.dialog_gone(PROMPT)
        prompt_on_close(ui, main_id)
        ui.keys(ESCAPE)
        ui.dialog_gone(PROMPT)
        check(map_state(main_id) == "IsViewable" and ui.globals()["unsaved"], "Cancel let the window go")
        # Save & Continue on the stored design: the rename is stored, then the program quits.
        prompt_on_close(ui, main_id)
        ui.click_ending_program(ui.button(PROMPT, "Save & Continue"))
        code = program_ended(driver, code_file, "the program to quit after Save & Continue")
        check(code == 0, f"exit code {code}")
        [row] = store.rows()
        check(row["id"] == first["id"] and row["name"] == "Shelf B", f"after Save & Continue the row is {row}")
        print("save_and_continue_stored: ok", flush=True)

        # A new design at the next start; Don't Save quits and stores nothing.
        driver.stop()
        driver, ui, main_id = start_again(sandbox, launcher)
        check(ui.globals()["isNewDesign"] is True, f"the next start opened {ui.globals()}")
        rename(ui, "Unsaved one")
        prompt_on_close(ui, main_id)
        ui.click_ending_program(ui.button(PROMPT, "Don't Save"))
        code = program_ended(driver, code_file, "the program to quit after Don't Save")
        check(code == 0 and len(store.rows()) == 1, f"Don't Save: exit code {code}, {len(store.rows())} rows")
        print("dont_save: ok", flush=True)

        # Save & Continue on a new design asks for the name first, then quits.
        driver.stop()
        driver, ui, main_id = start_again(sandbox, launcher)
        rename(ui, "Second")
        prompt_on_close(ui, main_id)
        ui.click(ui.button(PROMPT, "Save & Continue"))
        ui.wait_dialog(SAVE_NEW)
        check(alive(driver.app_pids[0]), "the program quit before the name was given")
        ui.type_name(SAVE_NEW, "Second label")
        ui.click_ending_program(ui.button(SAVE_NEW, "Save"))
        code = program_ended(driver, code_file, "the program to quit after the named save")
        rows = store.rows()
        check(code == 0 and [r["name"] for r in rows] == ["Shelf B", "Second label"] and rows[1]["key"] != rows[0]["key"],
              f"after the named save: exit code {code}, rows {[(r['id'], r['name'], r['key']) for r in rows]}")
        print("save_and_continue_new: ok", flush=True)
    finally:
        driver.stop()


if __name__ == "__main__":
    main(test)
