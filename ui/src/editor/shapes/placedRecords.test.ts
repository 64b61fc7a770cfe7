import Konva from "konva";
import { describe, expect, it } from "vitest";
import type { Shape } from "../model/shape";
import { drawsAsBefore, forgetShape, noteDrawn, notePlacedNode, takeDrawnAfterPlacing } from "./placedRecords";

const rect = (id: string, fields: Partial<Shape> = {}): Shape =>
  ({ id, type: "rectangle", x: 10, y: 20, width: 30, height: 40, fill: "#fff", ...fields }) as Shape;

describe("drawsAsBefore", () => {
  // [what, last drawn, next, where the canvas put the node (none: it did not)]
  it.each<[string, Shape, Shape, { x: number; y: number } | null, boolean]>([
    ["an equal record", rect("a"), rect("a"), null, true],
    ["a record moved", rect("a"), rect("a", { x: 11 }), null, false],
    ["a record moved where the node was put", rect("a"), rect("a", { x: 11 }), { x: 11, y: 20 }, true],
    ["a record moved elsewhere than the node was put", rect("a"), rect("a", { x: 12 }), { x: 11, y: 20 }, false],
    // React's binding holds the place last drawn, so it would leave the node where it was put.
    ["an equal record, the node put elsewhere", rect("a"), rect("a"), { x: 11, y: 20 }, false],
    ["a record moved and changed", rect("a"), rect("a", { x: 11, fill: "#000" }), { x: 11, y: 20 }, false],
    ["a record with a field added", rect("a"), rect("a", { locked: true }), null, false],
  ])("%s", (_what, prev, next, placedAt, expected) => {
    forgetShape("a");
    if (placedAt) notePlacedNode("a", new Konva.Rect(placedAt));
    expect(drawsAsBefore(prev, next)).toBe(expected);
  });
  it("leaves the very record last drawn as it is, its node placed for a later one", () => {
    const last = rect("a");
    notePlacedNode("a", new Konva.Rect({ x: 11, y: 20 }));
    expect(drawsAsBefore(last, last)).toBe(true);
    forgetShape("a");
  });
});

describe("takeDrawnAfterPlacing", () => {
  it("gives the records drawn since their nodes were placed, once", () => {
    const node = new Konva.Rect({ x: 50, y: 20 });
    notePlacedNode("b", node);
    const back = rect("b", { fill: "#000" });
    noteDrawn(back);
    noteDrawn(rect("c"));
    expect(takeDrawnAfterPlacing()).toEqual([{ record: back, node }]);
    noteDrawn(back);
    expect(takeDrawnAfterPlacing()).toEqual([]);
  });
});
