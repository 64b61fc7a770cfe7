#!/usr/bin/env python3
"""What an open and an import had to change, told on the real program: a
design file holding a node without a kind (a Konva Text node), one of an
unknown kind and a shape at x = 1e308, chosen with the open dialog's import
control, loads with the warning that counts them; labels seeded in the
store at -50 x -30 and 0 x 0 mm open through the Open dialog as 60 x 30 with
the warning, and one within the limits with the success toast.

usage: load_warnings_test.py PATH-TO-vorpin PATH-TO-vorpin-invoke
"""

import json
import os

from window.canvas import PX_PER_MM, CanvasPage
from window.checks import check, wait_for
from window.files import Store
from window.open_dialog import DIALOG, RECT, OpenDialogPage, stage_text
from window.program import main
from window.webdriver import WebDriver


def odd_file(ui, folder):
    nodes = [
        {"className": "Rect", "attrs": RECT},
        # Another program's text node: no type, so it loads as a rectangle, which shows no text.
        {"className": "Text", "attrs": {"id": "hello", "text": "Hello", "x": 30, "y": 20, "fontSize": 14}},
        {"className": "Star", "attrs": {"id": "star", "type": "star", "x": 5, "y": 5}},
        {"className": "Rect", "attrs": {"id": "far", "type": "circle", "x": 1e308, "y": 10, "width": 20, "height": 20}},
    ]
    path = os.path.join(folder, "odd.json")
    with open(path, "w") as out:
        json.dump({"className": "Stage", "attrs": {"width": 60 * PX_PER_MM, "height": 30 * PX_PER_MM},
                   "children": [{"className": "Layer", "attrs": {}, "children": nodes}],
                   "labelProperties": {"name": "Odd", "labelWidth": 60, "labelHeight": 30}}, out)
    ui.open()
    ui.import_file(path)
    got = ui.error_box()
    check(got == ("Open Warning", "Design loaded: 3 of 4 shapes were dropped or changed."), f"the warning {got}")
    check(not ui.elements("//div[contains(@class,'swal2-toast')]"), "a toast followed the warning")
    wait_for(lambda: ui.shown(DIALOG) is None, 10, "the dialog to close")
    shapes = ui.d.script("return window.vorpinEditor.designStore.getState().shapes"
                         ".map((s) => [s.id, s.type, s.x, s.text ?? null])")
    check(shapes == [["box", "rectangle", 20, None], ["hello", "rectangle", 30, "Hello"], ["far", "circle", 0, None]],
          f"the loaded shapes {shapes}")


def stored_sizes(ui):
    cases = [
        ("Broken size", "BROKEN0001", -50, -30, (60, 30),
         ("warning", "The label size -50 × -30 mm is outside 10 to 200 mm a side; the design opens at 60 × 30 mm.")),
        ("No size", "NOSIZE0001", 0, 0, (60, 30),
         ("warning", "The label size 0 × 0 mm is outside 10 to 200 mm a side; the design opens at 60 × 30 mm.")),
        ("Fine size", "FINE000001", 50, 30, (50, 30), ("toast", 'Successfully loaded "Fine size"')),
    ]
    for name, key, width, height, _, _ in cases:
        # The content is what a save of that label writes; the store keeps the row as given.
        ui.seed(name, key, width=width, height=height, content=stage_text(width, height, [RECT]))
    for name, key, width, height, (w, h), (kind, shown) in cases:
        ui.open()
        ui.click(ui.card(name))
        if kind == "warning":
            got = ui.error_box()
            check(got == ("Open Warning", shown), f"{name}: the warning {got}")
        else:
            ui.wait_toast(shown)
        wait_for(lambda: ui.shown(DIALOG) is None, 10, "the dialog to close")
        g = ui.design()
        check((round(g["labelWidth"], 6), round(g["labelHeight"], 6), g["labelName"], g["shapes"]) == (w, h, name, ["box"]),
              f"{name}: {g}")
        canvas = g["canvas"]
        check(abs(canvas["width"] - w * PX_PER_MM) < 1e-6 and abs(canvas["height"] - h * PX_PER_MM) < 1e-6,
              f"{name}: the canvas is {canvas}")
        print(f"stored {width} x {height} mm opens as {w} x {h} ({kind}): ok", flush=True)


def test(sandbox, binary, invoke_binary):
    driver = WebDriver(binary, sandbox)
    try:
        driver.start()
        CanvasPage(driver).wait_ready()
        ui = OpenDialogPage(driver, Store(sandbox, invoke_binary))
        odd_file(ui, sandbox.root)
        print("a file of odd nodes: ok", flush=True)
        ui.wait_no_message_box()
        stored_sizes(ui)
        driver.end()
    finally:
        driver.stop()


if __name__ == "__main__":
    main(test)
