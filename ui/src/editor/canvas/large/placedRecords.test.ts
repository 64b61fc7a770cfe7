import Konva from "konva";
import { describe, expect, it } from "vitest";
import type { Shape } from "../../model/shape";
import { newPlacedRecords } from "./placedRecords";

const rect = (id: string, fields: Partial<Shape> = {}): Shape =>
  ({ id, type: "rectangle", x: 10, y: 20, width: 30, height: 40, fill: "#fff", ...fields }) as Shape;

describe("drawsAsBefore", () => {
  const { drawsAsBefore, forgetShape, notePlacedNode, noteHanded } = newPlacedRecords();
  const put = { x: 11, y: 20 };
  // [what, last drawn, next, where the canvas put the node (none: it did not), records handed since]
  it.each<[string, Shape, Shape, { x: number; y: number } | null, boolean, boolean]>([
    ["an equal record", rect("a"), rect("a"), null, false, true],
    ["a record moved", rect("a"), rect("a", { x: 11 }), null, false, false],
    ["a record moved where the node was put", rect("a"), rect("a", { x: 11 }), put, true, true],
    ["a record moved elsewhere than the node was put", rect("a"), rect("a", { x: 12 }), put, true, false],
    // An earlier record still held by the canvas: the node stays put until the later one is handed.
    ["a record handed before the node was put elsewhere", rect("a"), rect("a", { x: 12 }), put, false, true],
    // React's binding holds the place last drawn, so it would leave the node where it was put.
    ["an equal record, the node put elsewhere", rect("a"), rect("a"), put, true, false],
    ["a record moved and changed", rect("a"), rect("a", { x: 11, fill: "#000" }), put, false, false],
    ["a record with a field added", rect("a"), rect("a", { locked: true }), null, false, false],
  ])("%s", (_what, prev, next, placedAt, handedSince, expected) => {
    forgetShape("a");
    if (placedAt) notePlacedNode("a", new Konva.Rect(placedAt));
    if (handedSince) noteHanded();
    expect(drawsAsBefore(prev, next)).toBe(expected);
  });
  it("leaves the very record last drawn as it is, its node placed for a later one", () => {
    const last = rect("a");
    notePlacedNode("a", new Konva.Rect({ x: 11, y: 20 }));
    expect(drawsAsBefore(last, last)).toBe(true);
    forgetShape("a");
  });
});

describe("placeDrawnNode", () => {
  it("puts a node the canvas placed where the record drawn says, once", () => {
    const { notePlacedNode, placeDrawnNode } = newPlacedRecords();
    // A layer as far as a node's place goes (a real one needs a display).
    const layer: Konva.Group = Object.assign(new Konva.Group(), { getLayer: () => layer, batchDraw: () => layer });
    const node = new Konva.Rect({ x: 50, y: 20 });
    layer.add(node);
    notePlacedNode("b", node);
    placeDrawnNode(rect("c"));
    expect(node.position()).toEqual({ x: 50, y: 20 });
    // Back at the place React's binding still holds: it leaves the node where it was put.
    placeDrawnNode(rect("b", { fill: "#000" }));
    expect(node.position()).toEqual({ x: 10, y: 20 });
    node.x(70);
    placeDrawnNode(rect("b", { fill: "#000" }));
    expect(node.x()).toBe(70);
  });
});
