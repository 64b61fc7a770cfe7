import { describe, expect, it } from "vitest";
import type { Shape } from "../../model/shape";
import { movesAmong } from "./quietMoves";

const rect = (id: string, fields: Partial<Shape> = {}): Shape =>
  ({ id, type: "rectangle", x: 10, y: 20, width: 30, height: 40, fill: "#fff", ...fields }) as Shape;

describe("movesAmong", () => {
  const a = rect("a");
  const b = rect("b");
  const moved = [{ id: "a", x: 11, y: 20 }];
  it.each([
    ["records moved", [a, b], [rect("a", { x: 11 }), rect("b", { y: 21 })], { moves: [...moved, { id: "b", x: 10, y: 21 }], changed: 0 }],
    ["a new record at the same place", [a, b], [rect("a"), b], { moves: [], changed: 0 }],
    ["nothing changed", [a, b], [a, b], { moves: [], changed: 0 }],
    ["another field changed too", [a, b], [rect("a", { x: 11, fill: "#000" }), b], { moves: [], changed: 1 }],
    ["one moved, another changed", [a, b], [rect("a", { x: 11 }), rect("b", { fill: "#000" })], { moves: moved, changed: 1 }],
    ["a field added", [a, b], [rect("a", { x: 11, locked: true }), b], { moves: [], changed: 1 }],
    ["a field removed", [rect("a", { locked: false }), b], [a, b], { moves: [], changed: 1 }],
    ["a shape added", [a], [a, b], null],
    ["the order changed", [a, b], [b, a], null],
    ["a place that is not a number", [a], [rect("a", { x: "11" as unknown as number })], null],
  ])("%s", (_what, before, after, expected) => {
    expect(movesAmong(before, after)).toEqual(expected);
  });
});
