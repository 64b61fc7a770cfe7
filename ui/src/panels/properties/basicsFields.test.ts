import { describe, expect, it } from "vitest";
import type { Shape } from "../../editor/model/shape";
import { entryNumber, moveEdgeChanges, shownLength, sizeChanges, wrappedRotation } from "./basicsFields";

const box = { left: 10, top: 20, right: 110, bottom: 70, width: 100, height: 50 };
const shapes = [{ id: "a", x: 30, y: 40 }, { id: "b", x: 80, y: 50 }] as Shape[];

describe("basics fields", () => {
  it.each([
    ["", 0],
    ["-", 0],
    ["abc", 0],
    ["12.5", 12.5],
    ["-3", -3],
  ])("reads the entry %j as %d", (entry, value) => {
    expect(entryNumber(entry)).toBe(value);
  });

  it.each([
    [96, 96.0000112, "1"],
    [96, 3.779528, "25.4"],
    [10, 3.779528, "2.65"],
    [-0.001, 1, "0"],
  ])("shows %d px at scale %d as %s", (px, scale, shown) => {
    expect(shownLength(px, scale)).toBe(shown);
  });

  it("moves every shape so the box's edge lands at the entry", () => {
    expect(moveEdgeChanges(shapes, box, "x", "5", 2)).toEqual([
      { id: "a", props: { x: 30 } },
      { id: "b", props: { x: 80 } },
    ]);
    expect(moveEdgeChanges(shapes, box, "y", "", 2)).toEqual([
      { id: "a", props: { y: 20 } },
      { id: "b", props: { y: 30 } },
    ]);
  });

  it.each(["", "abc", "-"])("writes no NaN for the size entry %j", (entry) => {
    const [change] = sizeChanges(["a"], "width", entry, 3.78);
    expect(change.props.width).toBe(0);
  });

  it.each([
    [365, 5],
    [-5, 355],
    [359, 359],
  ])("wraps %d degrees to %d", (angle, wrapped) => {
    expect(wrappedRotation(angle)).toBe(wrapped);
  });
});
