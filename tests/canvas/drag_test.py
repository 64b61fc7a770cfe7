#!/usr/bin/env python3
"""A shape dragged with the real X pointer (xdotool on the program's window)
lands where the pointer's motion from the press puts it, on a design of 5
shapes and ones of 2,000 and 10,000: a flick of four moves sent without a pause, a
steady drag, and a drag released at once, each pressed on a shape that is
not yet selected, so the page is busy with the press while the pointer
already moves. The stored move equals the pointer's move within the snap
distance, as one undo step; a press that moves less than the drag distance
is a click that selects and moves nothing.

Usage: drag_test.py PATH-TO-vorpin"""

import os

from window.canvas import (PX_PER_MM, count_releases, gesture_commands, release_handled, run_steps, shape_grid,
                           without_folder)
from window.checks import check, wait_for
from window.program import main
from window.x11 import xdotool

# Label px within which snapping may pull the shape off the pointer's motion.
SNAP_DISTANCE = 3


def few_shapes():
    """Five rectangles on a 100 x 60 mm label; the lead's moves end clear of every snap target."""
    def rect(shape_id, x, y):
        return {"id": shape_id, "name": shape_id, "type": "rectangle", "x": x, "y": y, "width": 20, "height": 16,
                "fill": "#88ccff", "strokeWidth": 1}
    return (100, 60), [rect("lead", 60, 60), rect("b", 300, 40), rect("c", 320, 180), rect("d", 200, 200),
                       rect("e", 30, 190)], "lead"


def many_shapes(count, columns, lead):
    """A grid of shapes on a 200 x 200 mm label; the lead (an index) is a rectangle in the middle."""
    def design():
        shapes = shape_grid(count, columns)
        check(shapes[lead]["type"] == "rectangle", f"the lead of the {count} shapes is a {shapes[lead]['type']}")
        return (200, 200), shapes, shapes[lead]["id"]
    design.columns = columns
    return design


# (name, the design). The grids' moves end on their cells.
DESIGNS = [
    ("5 shapes", few_shapes),
    ("2,000 shapes", many_shapes(2000, 45, 996)),
    ("10,000 shapes", many_shapes(10000, 100, 5046)),
]


# (name, the moves from the press to the end, the pause after each in s). Flick: four moves and the release
# sent at once. Steady: twenty moves a frame apart. At once: one move to the end and the release.
GESTURES = [
    ("flick", 4, 0),
    ("steady drag", 20, 0.016),
    ("released at once", 1, 0),
]


def drags_follow_the_pointer(page):
    faults = []
    for design_name, design in DESIGNS:
        (width_mm, height_mm), shapes, lead = design()
        page.open_label(width_mm, height_mm)
        count_releases(page)
        releases = 0
        record = next(s for s in shapes if s["id"] == lead)
        # Moves that end on the grid's cells for the grid, clear of every target for the few shapes.
        label_move = (3 * 200 * PX_PER_MM / design.columns, 2 * 200 * PX_PER_MM / design.columns) \
            if len(shapes) > 5 else (47, 33)
        for gesture, moves, pause in GESTURES + [("click", 1, 0)]:
            page.load(shapes)
            # Where the shapes stand before the press, the texts fitted to their fonts: the same before and after
            # a settling.
            def standing_still():
                shapes_before = page.state()["shapes"]
                page.settle()
                return shapes_before == page.state()["shapes"] and shapes_before
            before = wait_for(standing_still, 60, "the design standing still")
            zoom = page.view()["scale"]
            start = page.pointer_to(*page.screen(record["x"], record["y"]))
            # A click moves less than the drag distance of 3 screen px.
            delta = (2, 1) if gesture == "click" else (round(label_move[0] * zoom), round(label_move[1] * zoom))
            xdotool(*gesture_commands(start, delta, moves, pause))
            releases += 1
            release_handled(page, releases)
            state = page.state()
            moved = next(s for s in state["shapes"] if s["id"] == lead)
            stored = (moved["x"] - record["x"], moved["y"] - record["y"])
            expected = (0, 0) if gesture == "click" else (delta[0] / zoom, delta[1] / zoom)
            print(f"{design_name}, {gesture}: pointer moved ({expected[0]:.2f}, {expected[1]:.2f}) label px from the"
                  f" press, the shape ({stored[0]:.2f}, {stored[1]:.2f})", flush=True)
            if gesture == "click":
                if stored != (0, 0) or state["undoSteps"] != 0 or state["selected"] != [lead]:
                    faults.append(f"{design_name}: a press moved 2 px is no click: moved {stored},"
                                  f" {state['undoSteps']} undo steps, selected {state['selected']}")
                continue
            if any(abs(s - e) > SNAP_DISTANCE for s, e in zip(stored, expected)):
                faults.append(f"{design_name}, {gesture}: the pointer moved ({expected[0]:.2f}, {expected[1]:.2f}),"
                              f" the shape ({stored[0]:.2f}, {stored[1]:.2f})")
            if state["undoSteps"] != 1:
                faults.append(f"{design_name}, {gesture}: {state['undoSteps']} undo steps")
            others = [s["id"] for s, was in zip(state["shapes"], before)
                      if s["id"] != lead and (s["x"], s["y"]) != (was["x"], was["y"])]
            if others:
                faults.append(f"{design_name}, {gesture}: shapes that were not dragged moved: {others[:5]}")
    check(not faults, "the drags do not follow the pointer from the press: " + "; ".join(faults))


def test(sandbox, binary):
    run_steps(sandbox, binary, os.path.join(sandbox.root, "out"), [without_folder(drags_follow_the_pointer)])


if __name__ == "__main__":
    main(test)
