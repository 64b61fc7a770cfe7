#!/usr/bin/env python3
"""A design of 2,000 shapes on the real program through WebKit's WebDriver:
Ctrl+A selects them all, the Right key moves every one of them by a pixel,
Ctrl+Z puts them back. Every key press is taken, and the page answers a
script, within a second: the window never stops answering. The records and
the canvas nodes show the move and its undo.

Usage: large_design_test.py PATH-TO-vorpin"""

import os

from window.canvas import PX_PER_MM, run_steps, without_folder
from window.checks import check, wait_for
from window.keys import CONTROL
from window.program import main

COUNT = 2000
RIGHT = "\ue014"
# How long the window may stop answering: generous, for a loaded machine; without it it was many seconds.
ANSWER_S = 1.0
KINDS = ["rectangle", "circle", "polygon", "line", "text", "geometry"]


def design():
    """A 45 x 45 grid of shapes of six kinds over a 200 x 200 mm label."""
    columns = 45
    step = 200 * PX_PER_MM / columns
    out = []
    for i in range(COUNT):
        shape = {"id": f"s{i}", "name": f"s{i}", "type": KINDS[i % len(KINDS)], "x": step * (i % columns + 0.5),
                 "y": step * (i // columns + 0.5), "width": step * 0.7, "height": step * 0.6, "fill": "#88ccff",
                 "strokeWidth": 1}
        if shape["type"] == "geometry":
            shape["points"] = [0, 0, 10, 0, 10, 10, 5, 5, 0, 10]
        elif shape["type"] == "text":
            shape.update(text=f"T{i}", fontSize=5)
        out.append(shape)
    return out


# The records' and the nodes' positions, and the selection and history, as one small answer.
POSITIONS = """
    const st = window.vorpinEditor.designStore.getState();
    const nodes = new Map(Konva.stages[0].getLayers()[0].getChildren().map((n) => [n.id(), n]));
    return {records: st.shapes.map((s) => [s.x, s.y]),
            nodes: st.shapes.map((s) => { const n = nodes.get(s.id); return n ? [n.x(), n.y()] : null; }),
            selected: st.selectedShapes.length, undoSteps: st.history.past.length};
"""


def answers(page):
    """Asks the page a small script, whose answer must come within the bound."""
    page.d.request("POST", "/execute/sync", {"script": "return 1", "args": []}, timeout=ANSWER_S)
    return True


def press(page, *chord):
    """One key chord, taken within the bound, then a script answered within it."""
    actions = [{"type": "keyDown", "value": k} for k in chord] + [{"type": "keyUp", "value": k} for k in reversed(chord)]
    page.d.request("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]},
                   timeout=ANSWER_S)
    page.d.request("DELETE", "/actions", timeout=ANSWER_S)
    answers(page)


def positions_become(page, expected, what):
    """Waits, asking the page within the bound each time, until records and nodes are at the expected places."""
    def probe():
        answers(page)
        got = page.js(POSITIONS)
        return got if got["records"] == expected and got["nodes"] == expected else None
    return wait_for(probe, 20, what)


def move_and_undo(page):
    page.open_label(200, 200)
    shapes = design()
    page.load(shapes)
    page.settle()
    start = page.js(POSITIONS)
    check(start["nodes"] == start["records"], "the nodes are not where the records are")

    press(page, CONTROL, "a")
    wait_for(lambda: answers(page) and page.js(POSITIONS)["selected"] == COUNT, 20,
             "all shapes selected")

    press(page, RIGHT)
    moved = [[x + 1, y] for x, y in start["records"]]
    after = positions_become(page, moved, "every shape moved right by 1 px")
    check(after["undoSteps"] == 1, f"the move is {after['undoSteps']} undo steps")

    press(page, CONTROL, "z")
    back = positions_become(page, start["records"], "every shape back in place")
    check(back["undoSteps"] == 0 and back["selected"] == COUNT, f"after the undo: {back['undoSteps']} steps, "
                                                                 f"{back['selected']} selected")


def test(sandbox, binary):
    run_steps(sandbox, binary, os.path.join(sandbox.root, "out"), [without_folder(move_and_undo)])


if __name__ == "__main__":
    main(test)
