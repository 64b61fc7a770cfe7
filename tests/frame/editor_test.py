#!/usr/bin/env python3
"""The editor window on the real program through WebKit's WebDriver, driven
by its visible controls: the header's title, every keyboard shortcut (and
none while typing in a field, nor while a list, menu or dialog is open,
where Escape closes only the topmost one), the zoom buttons, presets and limits, the
label set-up dialog's checks (an emptied field among them), an error box
showing markup as text, the sidebar's new shapes on two label sizes, light
and dark screenshots of the whole window, the Grid and Ruler switches blue
while on and grey while off in both themes, a move of the window by its header
(xwininfo before and after) and the minimise, maximise and close buttons.

Usage: editor_test.py PATH-TO-vorpin OUTPUT-FOLDER"""

import os

from window.checks import Failure, check, wait_for
from window.editor import Editor
from window.keys import ALT, ARROW_DOWN, ARROW_LEFT, ARROW_RIGHT, ARROW_UP, BACKSPACE, CONTROL as CTRL, DELETE, ESCAPE, SHIFT
from window.program import alive, main
from window.webdriver import WebDriver
from window.x11 import position, windows_by_label, xdotool


def rect(shape_id, x, **fields):
    return {"id": shape_id, "name": shape_id, "type": "rectangle", "x": x, "y": 40, "width": 20, "height": 20,
            "strokeWidth": 1, **fields}


def title_and_shortcuts(page):
    page.open_label(60, 30)
    check(page.title() == "rectangle_60x30 (60 × 30mm)", f"title {page.title()!r}")

    five = [rect(n, 20 + 10 * i) for i, n in enumerate("abcde")]

    def start(selected, **locked):
        shapes = [dict(s, locked=s["id"] in locked) for s in five]
        page.load(shapes)
        page.js("window.vorpinEditor.designStore.setState({selectedShapes: arguments[0]}); return null", selected)

    def x_of(shape_id):
        return page.record(shape_id)["x"]

    # Each row: selection, key, modifiers, what the document shows after it.
    rows = [
        (["b", "d"], DELETE, [], lambda: page.ids() == list("ace")),
        (["b"], BACKSPACE, [CTRL], lambda: page.ids() == list("acde")),
        ([], "a", [CTRL], lambda: page.state()["selected"] == list("abcde")),
        (["b"], ESCAPE, [], lambda: page.state()["selected"] == []),
        (["b"], "x", [CTRL], lambda: page.ids() == list("acde")),
        (["b", "d"], "]", [CTRL], lambda: page.ids() == list("acbed")),
        (["b", "d"], "]", [CTRL, ALT], lambda: page.ids() == list("acebd")),
        (["b", "d"], "[", [CTRL], lambda: page.ids() == list("badce")),
        (["b", "d"], "[", [CTRL, ALT], lambda: page.ids() == list("bdace")),
        (["a", "b"], ARROW_RIGHT, [SHIFT], lambda: (x_of("a"), x_of("b")) == (20, 40)),
        (["b"], ARROW_UP, [CTRL], lambda: page.record("b")["y"] == 39),
    ]
    for selected, key, modifiers, shown in rows:
        start(selected, a=True)
        page.keys((*modifiers, key))
        wait_for(shown, 5, f"{modifiers} {key} on {selected}: {page.ids()} {page.state()['selected']}")

    # Copy and paste, undo and both redo keys.
    start(["b"])
    page.keys((CTRL, "c"))
    page.keys((CTRL, "v"))
    wait_for(lambda: len(page.ids()) == 6, 5, "the pasted copy")
    page.keys((CTRL, "z"))
    wait_for(lambda: len(page.ids()) == 5, 5, "undo of the paste")
    page.keys((CTRL, "y"))
    wait_for(lambda: len(page.ids()) == 6, 5, "redo with Ctrl+Y")
    page.keys((CTRL, "z"))
    page.keys((CTRL, SHIFT, "Z"))
    wait_for(lambda: len(page.ids()) == 6, 5, "redo with Ctrl+Shift+Z")
    check(not page.js("return window.vorpinEditor.uiStore.getState().isShortcutsHelpOpen"), "help open too early")
    page.keys((CTRL, "/"))
    wait_for(lambda: page.js("return window.vorpinEditor.uiStore.getState().isShortcutsHelpOpen"), 5, "Ctrl+/")
    page.js("window.vorpinEditor.uiStore.getState().closeShortcutsHelp(); return null")

    # In the rename dialog's field the keys edit the text and never the shapes.
    start(["b"])
    page.click(page.find("//*[@data-testid='header-bar']/button"))
    field = page.find("//input[@id='name-input-dialog-field']")
    for key, modifiers in [(DELETE, []), ("a", [CTRL]), (ARROW_LEFT, []), ("z", [CTRL]), (BACKSPACE, [])]:
        page.keys((*modifiers, key))
    check(page.ids() == list("abcde") and page.state()["selected"] == ["b"], f"keys in a field acted: {page.ids()}")
    page.retype(field, "  Shelf 4 ")
    page.press_in_dialog("Rename")
    wait_for(lambda: page.title() == "Shelf 4 (60 × 30mm)", 5, f"the renamed title, not {page.title()!r}")
    check(page.js("return window.labelName") == "Shelf 4", "the trimmed name is not the label's")


def keys_of_open_things(page):
    """A key belongs to the topmost open list, menu or dialog: Escape closes that one alone, and the shortcuts do
    not act on the shapes behind it."""
    page.open_label(60, 30)
    code = page.js("""
        const store = window.vorpinEditor.designStore;
        const id = store.getState().addShape('barcode', {x: 110, y: 55});
        store.getState().loadDesign(store.getState().shapes);
        store.getState().selectShape(id);
        return id;""")
    where = {k: page.record(code)[k] for k in ("x", "y")}

    def unchanged(what):
        check(page.ids() == [code] and page.state()["selected"] == [code], f"{what} acted on the shapes: {page.state()}")
        check({k: page.record(code)[k] for k in ("x", "y")} == where, f"{what} moved the barcode")

    def shown(xpath):
        return bool(page.d.request("POST", "/elements", {"using": "xpath", "value": xpath}))

    def closes_on_escape(xpath, what):
        page.keys(ESCAPE)
        wait_for(lambda: not shown(xpath), 5, f"{what} to close on Escape")
        unchanged(f"Escape in {what}")

    # The barcode's format list: the arrows move its highlight, Escape closes the list and keeps the panel.
    page.click(page.find("//aside[@data-testid='properties-panel']//label[text()='Barcode Format']"
                         "/following-sibling::*//button"))
    page.find("//ul[@role='listbox']")
    page.keys(ARROW_DOWN, ARROW_DOWN, ARROW_UP)
    unchanged("the arrows in the format list")
    closes_on_escape("//ul[@role='listbox']", "the format list")
    page.find("//aside[@data-testid='properties-panel']//label[text()='Barcode Format']")

    # Dialogs and menus: Delete and the arrows reach no shape; Escape closes them and keeps the selection.
    x, y = page.screen(where["x"], where["y"])
    right_click = [{"type": "pointerMove", "x": round(x), "y": round(y), "origin": "viewport"},
                   {"type": "pointerDown", "button": 2}, {"type": "pointerUp", "button": 2}]
    rows = [
        (lambda: page.press("Configure Label Size"), "//input[@id='label-setup-width']", "the label set-up dialog"),
        (lambda: page.press("Export"), "//*[@role='dialog'][.//h3[text()='Export Design']]", "the export dialog"),
        (lambda: page.press("English"), "//*[@role='dialog'][@aria-label='Language']", "the language picker"),
        (lambda: (page.actions(right_click), page.release()), "//*[@data-testid='context-menu']", "the context menu"),
    ]
    for open_it, xpath, what in rows:
        open_it()
        page.find(xpath)
        page.keys(DELETE, ARROW_LEFT)
        check(shown(xpath), f"{what} closed on Delete or an arrow")
        unchanged(f"Delete and ArrowLeft in {what}")
        closes_on_escape(xpath, what)

    # With nothing open, Escape clears the selection again.
    page.keys(ESCAPE)
    wait_for(lambda: page.state()["selected"] == [], 5, "Escape to clear the selection")


def zoom_bar(page):
    page.open_label(60, 30)

    def zoom():
        return page.js("return window.vorpinEditor.designStore.getState().canvasScale")

    def zoom_text():
        return page.js("return document.querySelector('[title=\"Select Zoom Level\"]').textContent")

    check(zoom() == 2.25 and zoom_text() == "225%", f"fitted zoom {zoom()} {zoom_text()}")
    page.press("Zoom In")
    wait_for(lambda: zoom_text() == "250%", 5, "zoom in")
    page.press("Select Zoom Level", "25%")
    wait_for(lambda: zoom() == 0.5 and zoom_text() == "50%", 5, "the 25% preset held at 50%")
    page.press("Zoom Out")
    check(zoom() == 0.5, f"zoom out below 50%: {zoom()}")
    page.press("Select Zoom Level")
    current = page.js("return [...document.querySelectorAll('[role=menuitemradio][aria-checked=true]')].map(e => e.textContent)")
    check(current == ["50%"], f"highlighted presets {current}")
    page.press("500%")
    for _ in range(60):
        page.press("Zoom In")
    wait_for(lambda: zoom() == 20 and zoom_text() == "2000%", 5, "zoom in held at 2000%")
    check(page.js("return JSON.parse(localStorage.getItem('gridControlsSettings'))") == {"canvasScale": 20},
          "the zoom is not kept")
    # A reload starts at the zoom last used.
    page.d.request("POST", "/refresh", {})
    page.wait_ready()
    wait_for(lambda: zoom() == 20, 5, f"the stored zoom after a reload, not {zoom()}")


def setup_dialog(page):
    page.open_label(60, 30)
    # Each row: unit, width, height, margin (typed; None keeps the field), the box's text or None for applied.
    rows = [
        ("mm", "9", None, None, 'Label width cannot be less than 10mm (0.39")'),
        ("mm", "201", None, None, 'Label width cannot be greater than 200mm (7.87")'),
        ("mm", "60", "9", None, 'Label height cannot be less than 10mm (0.39")'),
        ("mm", "60", "250", None, 'Label height cannot be greater than 200mm (7.87")'),
        ("mm", "", "30", None, 'Label width cannot be less than 10mm (0.39")'),
        ("mm", "60", "", None, 'Label height cannot be less than 10mm (0.39")'),
        ("mm", "60", "30", "", "Margin cannot be less than 0mm"),
        ("mm", "200", "200", "51", 'Margin cannot be greater than 50mm (1.97")'),
        ("mm", "30", "20", "11", "Margin cannot exceed half of the label size"),
        ("mm", "30", "20", "10", None),
        ("in", "0.39", "1", "0", 'Label width cannot be less than 10mm (0.39")'),
        ("in", "0.4", "1", "0", None),
    ]
    for unit, width, height, margin, message in rows:
        page.press("Configure Label Size")
        page.press_in_dialog("inch" if unit == "in" else "mm")
        for field_id, text in [("label-setup-width", width), ("label-setup-height", height),
                               ("label-setup-margin", margin)]:
            if text is not None:
                page.retype(f"//input[@id='{field_id}']", text)
        page.press_in_dialog("Apply Changes")
        if message is None:
            wait_for(lambda: page.js("return !document.querySelector('#label-setup-width')"), 5, "the dialog to close")
            continue
        box = page.alert()
        check(box["title"] == "Invalid Label Size" and box["text"] == message, f"{unit} {width} {height} {margin}: {box}")
        page.close_alert()
        check(page.js("return !!document.querySelector('#label-setup-width')"), "a refused size closed the dialog")
        page.press_in_dialog("Cancel")
    size = page.js("return [window.labelWidth, window.labelHeight, window.labelMargin]")
    check(abs(size[0] - 10.16) < 1e-9 and abs(size[1] - 25.4) < 1e-9 and size[2] == 0, f"applied {size}")
    check(page.title().endswith("(0.4 × 1in)"), f"title in inches {page.title()!r}")
    page.press("mm")


def error_box_text(page):
    page.js("window.vorpinEditor.showError('Failed', '<b>x</b>'); return null")
    box = page.alert()
    check(box["text"] == "<b>x</b>" and "<b>" not in box["markup"], f"the box read its message as markup: {box}")
    page.close_alert()


def sidebar_shapes(page):
    expected = {
        (60, 30): {"Add Text": ("text", 125, 18, 12), "Add Path Text": ("path-text", 80, 80, 12),
                   "Add Barcode": ("barcode", 80, 40, 9), "Add QR Code": ("qrcode", 55, 55, None),
                   "Add Table": ("table", 180, 40, None)},
        (100, 100): {"Add Text": ("text", 415, 56, 38), "Add Path Text": ("path-text", 265, 265, 38),
                     "Add Barcode": ("barcode", 265, 130, 30), "Add QR Code": ("qrcode", 190, 190, None),
                     "Add Table": ("table", 180, 40, None)},
    }
    for (width_mm, height_mm), entries in expected.items():
        page.open_label(width_mm, height_mm)
        page.load([])
        for label, (kind, width, height, font_size) in entries.items():
            page.press(label)
            # The record as the entry added it (the undo history keeps it): a new text's box is
            # fitted to its text afterwards, without a step of its own.
            shape = wait_for(lambda: page.js("""
                const past = window.vorpinEditor.designStore.getState().history.past;
                const added = past.entries.find((entry) => entry.command === 'add');
                return added ? added.data[added.data.length - 1] : null;"""),
                             5, f"the shape of {label}")
            page.js("window.vorpinEditor.designStore.getState().loadDesign([]); return null")
            got = (shape["type"], shape["width"], shape["height"], shape.get("fontSize") if font_size else None)
            # A new text's family and size may follow the last text; the document is emptied between entries.
            check(got == (kind, width, height, font_size), f"{label} on {width_mm}x{height_mm} mm: {got}")


def screenshots(page, out_dir):
    page.open_label(60, 30)
    page.load([rect("a", 60, fill="#88ccff")])
    page.js("window.vorpinEditor.designStore.getState().selectShape('a'); return null")
    page.screenshot(os.path.join(out_dir, "editor-light.png"))
    page.press("Switch to dark theme")
    wait_for(lambda: page.js("return document.documentElement.dataset.theme") == "dark", 5, "the dark theme")
    check(page.js("return !!document.querySelector('[aria-label=\"Switch to light theme\"]')"), "no light switch")
    page.screenshot(os.path.join(out_dir, "editor-dark.png"))
    page.press("Switch to light theme")


SWITCH_TRACK = """
    const label = [...document.querySelectorAll('label')].find((l) => l.textContent.trim() === arguments[0]);
    const track = label.querySelector('input + span');
    const r = track.getBoundingClientRect();
    return {on: label.querySelector('input').checked, settled: track.getAnimations().length === 0,
            colour: getComputedStyle(track).backgroundColor, box: [r.left, r.top, r.width, r.height]};
"""


def switches_in_both_themes(page, out_dir):
    """Each switch, clicked off and on again: blue while on, grey while off, the same blue in both themes."""
    page.open_label(60, 30)
    colours = {}
    for theme in ("light", "dark"):
        if theme == "dark":
            page.press("Switch to dark theme")
            wait_for(lambda: page.js("return document.documentElement.dataset.theme") == "dark", 5, "the dark theme")
        for name in ("Grid", "Ruler"):
            for on in (False, True):
                page.press(name)
                track = wait_for(lambda: (lambda t: t if t["on"] == on and t["settled"] else None)(
                    page.js(SWITCH_TRACK, name)), 5, f"the {name} switch {'on' if on else 'off'}")
                shot = page.screenshot(os.path.join(out_dir, f"switch-{theme}-{name}-{'on' if on else 'off'}.png"))
                ratio = shot.width / page.view()["inner"][0]
                left, top, width, height = track["box"]
                # The end of the track the knob has left.
                r, g, b = shot.pixel((left + (6 if on else width - 6)) * ratio, (top + height / 2) * ratio)
                blue = b > r + 100 and b > g + 60
                check(blue == on, f"{theme}: the {name} switch {'on' if on else 'off'} shows {(r, g, b)}")
                colours[(theme, name, on)] = track["colour"]
    check(colours[("dark", "Grid", True)] == colours[("light", "Grid", True)],
          f"the switch's blue differs between the themes: {colours}")
    page.press("Switch to light theme")


def window_buttons(page):
    def calls(command):
        return page.d.log().count(f"call plugin:window|{command}\n")

    wid = wait_for(lambda: windows_by_label().get("main"), 10, "the main window")
    x0, y0, w0, h0 = position(wid)
    print(f"window before the drag: {x0},{y0} {w0}x{h0}")
    # A press on the header's empty area (left of the buttons, right of the title) moves the window,
    # once the page has handed the held press to the shell.
    dragging = calls("start_dragging")
    xdotool("mousemove", str(x0 + 600), str(y0 + 24))
    xdotool("mousedown", "1")
    wait_for(lambda: calls("start_dragging") > dragging, 5, "the page's start_dragging call")
    for step in range(1, 6):
        xdotool("mousemove", str(x0 + 600 + 30 * step), str(y0 + 24 + 20 * step))
    xdotool("mouseup", "1")
    moved = wait_for(lambda: position(wid) if position(wid)[:2] != (x0, y0) else None, 5, "the window to move")
    print(f"window after the drag: {moved[0]},{moved[1]}")
    check(abs(moved[0] - (x0 + 150)) <= 2 and abs(moved[1] - (y0 + 100)) <= 2, f"moved to {moved}, not by (150, 100)")

    # Xvfb runs no window manager, which alone maximises and minimises windows: the buttons are
    # shown to reach the shell's window commands; the maximise button asks the window's state first.
    before = {c: calls(c) for c in ("maximize", "minimize", "is_maximized")}
    page.press("Maximize")
    wait_for(lambda: calls("maximize") == before["maximize"] + 1, 5, "the maximise call")
    check(calls("is_maximized") > before["is_maximized"], "the maximise button did not ask the window's state")
    page.press("Minimize")
    wait_for(lambda: calls("minimize") == before["minimize"] + 1, 5, "the minimise call")
    # The program may end before the click's answer is back: whether it
    # ended is told by its processes, not by that answer.
    try:
        page.press("Close")
    except Failure:
        pass
    wait_for(lambda: not any(alive(p) for p in page.d.app_pids), 15, "the program to end after Close")


def test(sandbox, binary, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    driver = WebDriver(binary, sandbox)
    try:
        driver.start()
        page = Editor(driver)
        page.wait_ready()
        for step in (title_and_shortcuts, keys_of_open_things, zoom_bar, setup_dialog, error_box_text, sidebar_shapes):
            step(page)
            print(f"{step.__name__}: ok", flush=True)
        screenshots(page, out_dir)
        print(f"screenshots: ok ({out_dir})", flush=True)
        switches_in_both_themes(page, out_dir)
        print("switches_in_both_themes: ok", flush=True)
        window_buttons(page)
        print("window_buttons: ok", flush=True)
        driver.session = None
    finally:
        driver.stop()


if __name__ == "__main__":
    main(test)
