#!/usr/bin/env python3
"""The context menu and the layer keys on the real program, with the real X
pointer (xdotool on the program's window) and WebDriver's keys: the menu
opened on a shape at each edge and corner of a 100 x 150 mm label at the
fitted zoom, and on one at the bottom right of the canvas, lies inside the
window, at the pointer or above or left of it, with every entry under the
pointer where it is drawn, and its last entry works when clicked; Ctrl+]
and Ctrl+[ move a selection at the top, the bottom and the middle of the
stacking order as a block in its own order; Lock on a selection of a locked
and a free shape locks both, and Unlock, shown then, frees both.

Usage: context_menu_test.py PATH-TO-vorpin OUTPUT-FOLDER"""

import os

from window.canvas import PX_PER_MM, run_steps
from window.checks import check, wait_for
from window.keys import CONTROL
from window.program import main
from window.x11 import xdotool

MENU = "//div[@data-testid='context-menu']"
ENTRIES = """
    const menu = document.querySelector("[data-testid='context-menu']");
    if (!menu) return null;
    const box = menu.getBoundingClientRect();
    return {box: [box.left, box.top, box.right, box.bottom], inner: [innerWidth, innerHeight],
            entries: [...menu.querySelectorAll('button')].map((b) => {
              const r = b.getBoundingClientRect(), x = r.left + r.width / 2, y = r.top + r.height / 2;
              const under = document.elementFromPoint(x, y);
              return {text: b.textContent, x, y, reachable: !!under && b.contains(under)};
            })};
"""


def rect(shape_id, x, y, size=12, **fields):
    return {"id": shape_id, "name": shape_id, "type": "rectangle", "x": x, "y": y, "width": size, "height": size,
            "fill": "#88ccff", "strokeWidth": 1, **fields}


def pointer_click(page, x, y, button=1):
    """A real click of the X pointer at a viewport point."""
    page.pointer_to(x, y)
    xdotool("click", button)


def open_menu(page, x, y):
    """Right-clicks at a viewport point; the menu as drawn once it shows."""
    pointer_click(page, x, y, 3)
    return wait_for(lambda: page.js(ENTRIES), 10, f"the context menu at ({x:.0f}, {y:.0f})")


def ids(page):
    return [s["id"] for s in page.state()["shapes"]]


def menu_inside_the_window(page, out_dir):
    page.open_label(100, 150)
    w, h = 100 * PX_PER_MM, 150 * PX_PER_MM
    points = {"top": (w / 2, 0), "bottom": (w / 2, h), "left": (0, h / 2), "right": (w, h / 2),
              "top left": (0, 0), "top right": (w, 0), "bottom left": (0, h), "bottom right": (w, h)}
    v = page.view()
    # A shape on the canvas beside the label, near the bottom right corner of the window (clear of the
    # window's resize border).
    beyond = ((v["inner"][0] - 30 - v["left"] - v["x"]) / v["scale"], (v["inner"][1] - 30 - v["top"] - v["y"]) / v["scale"])
    points["the window's bottom right corner"] = beyond
    shapes = [rect(f"s{i}", x, y) for i, (x, y) in enumerate(points.values())]
    for (name, (x, y)), shape in zip(points.items(), shapes):
        page.load(shapes)
        page.settle()
        px, py = page.screen(x, y)
        menu = open_menu(page, px, py)
        left, top, right, bottom = menu["box"]
        width, height = menu["inner"]
        print(f"{name}: pointer ({px:.0f}, {py:.0f}), menu ({left:.0f}, {top:.0f})-({right:.0f}, {bottom:.0f})"
              f" in {width} x {height}", flush=True)
        check(left >= 0 and top >= 0 and right <= width and bottom <= height,
              f"{name}: the menu ({left}, {top})-({right}, {bottom}) runs out of the {width} x {height} window")
        check(abs(left - px) <= 1 or abs(right - px) <= 1, f"{name}: the menu's sides {left}, {right} are not at {px}")
        check(abs(top - py) <= 1 or abs(bottom - py) <= 1, f"{name}: the menu's top and bottom {top}, {bottom}"
                                                            f" are not at {py}")
        texts = [e["text"] for e in menu["entries"]]
        check(len(texts) == 7 and texts[-1] == "Move to Back", f"{name}: the menu offers {texts}")
        hidden = [e["text"] for e in menu["entries"] if not e["reachable"]]
        check(not hidden, f"{name}: entries not under the pointer where they are drawn: {hidden}")
        if name == "bottom":
            page.screenshot(os.path.join(out_dir, "context-menu-at-the-bottom.png"))
        last = menu["entries"][-1]
        pointer_click(page, last["x"], last["y"])
        wait_for(lambda: ids(page)[0] == shape["id"] and page.count(MENU) == 0, 10,
                 f"{name}: Move to Back clicked at the menu's end (order {ids(page)[:3]}...)")


def layer_keys_keep_the_order(page, out_dir):
    page.open_label(60, 30)
    # Counts the key presses the page has handled, after the editor's own handler of the same press.
    page.js("window.__keys = 0; window.addEventListener('keydown', () => { window.__keys += 1; }); return null")
    # r1 at the bottom, r4 on top, overlapping.
    shapes = [rect(f"r{i}", 60 + 10 * i, 50 + 5 * i, size=30) for i in range(1, 5)]
    # The selection in the order picked, the key, the order after one press and after a second.
    cases = [
        (["r3", "r4"], "]", "r1 r2 r3 r4", "r1 r2 r3 r4"),
        (["r4", "r3"], "]", "r1 r2 r3 r4", "r1 r2 r3 r4"),
        (["r2", "r3"], "]", "r1 r4 r2 r3", "r1 r4 r2 r3"),
        (["r1", "r2"], "]", "r3 r1 r2 r4", "r3 r4 r1 r2"),
        (["r2", "r1"], "[", "r1 r2 r3 r4", "r1 r2 r3 r4"),
        (["r3", "r2"], "[", "r2 r3 r1 r4", "r2 r3 r1 r4"),
        (["r3", "r4"], "[", "r1 r3 r4 r2", "r3 r4 r1 r2"),
    ]
    pressed = 0
    for selected, key, once, twice in cases:
        page.load(shapes)
        page.js("const st = window.vorpinEditor.designStore.getState();"
                "arguments[0].forEach((id) => st.selectShape(id, true)); return null", selected)
        for expected in (once, twice):
            page.keys((CONTROL, key))
            pressed += 2
            wait_for(lambda: page.js("return window.__keys") >= pressed, 10, f"Ctrl+{key} handled")
            order = " ".join(ids(page))
            check(order == expected, f"Ctrl+{key} on {selected}: {order}, expected {expected}")
        check(page.state()["selected"] == selected, f"Ctrl+{key} changed the selection {selected}")
        print(f"Ctrl+{key} twice on {' '.join(selected)}: {once}, then {twice}", flush=True)


def lock_locks_all(page, out_dir):
    page.open_label(60, 30)
    page.load([rect("locked", 60, 50, size=30, locked=True), rect("free", 140, 50, size=30)])
    page.js("const st = window.vorpinEditor.designStore.getState();"
            "st.selectShape('locked'); st.selectShape('free', true); return null")
    page.settle()
    at = page.screen(140, 50)
    for entry, locked in [("Lock", True), ("Unlock", False)]:
        menu = open_menu(page, *at)
        texts = [e["text"] for e in menu["entries"]]
        other = "Unlock" if entry == "Lock" else "Lock"
        check(entry in texts and other not in texts, f"the menu offers {texts}, not {entry} alone")
        button = next(e for e in menu["entries"] if e["text"] == entry)
        pointer_click(page, button["x"], button["y"])
        wait_for(lambda: [s.get("locked") is True for s in page.state()["shapes"]] == [locked, locked], 10,
                 f"both shapes {'locked' if locked else 'free'} after {entry}"
                 f" ({[s.get('locked') for s in page.state()['shapes']]})")
        check(page.state()["selected"] == ["locked", "free"], f"{entry} changed the selection")


def test(sandbox, binary, out_dir):
    run_steps(sandbox, binary, out_dir, [menu_inside_the_window, layer_keys_keep_the_order, lock_locks_all])
    print(f"screenshots in {out_dir}")


if __name__ == "__main__":
    main(test)
