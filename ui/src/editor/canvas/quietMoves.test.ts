import { describe, expect, it } from "vitest";
import type { Shape } from "../model/shape";
import { movesOnly } from "./quietMoves";

const rect = (id: string, fields: Partial<Shape> = {}): Shape =>
  ({ id, type: "rectangle", x: 10, y: 20, width: 30, height: 40, fill: "#fff", ...fields }) as Shape;

describe("movesOnly", () => {
  const a = rect("a");
  const b = rect("b");
  it.each([
    ["records moved", [a, b], [rect("a", { x: 11 }), rect("b", { y: 21 })], [{ id: "a", x: 11, y: 20 }, { id: "b", x: 10, y: 21 }]],
    ["a new record at the same place", [a, b], [rect("a"), b], []],
    ["nothing changed", [a, b], [a, b], []],
    ["another field changed too", [a, b], [rect("a", { x: 11, fill: "#000" }), b], null],
    ["a field added", [a, b], [rect("a", { x: 11, locked: true }), b], null],
    ["a field removed", [rect("a", { locked: false }), b], [a, b], null],
    ["a shape added", [a], [a, b], null],
    ["the order changed", [a, b], [b, a], null],
    ["a place that is not a number", [a], [rect("a", { x: "11" as unknown as number })], null],
  ])("%s", (_what, before, after, expected) => {
    expect(movesOnly(before, after)).toEqual(expected);
  });
});
