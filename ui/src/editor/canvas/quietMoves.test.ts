import { describe, expect, it } from "vitest";
import type { Shape } from "../model/shape";
import { catchUpSlice, movesAmong } from "./quietMoves";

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

describe("catchUpSlice", () => {
  const drawn = ["a", "b", "c", "d"].map((id) => rect(id));
  const target = [rect("a", { x: 1 }), drawn[1], rect("c", { x: 1 }), rect("d", { x: 1 })];
  it("takes the first records that differ and keeps the others", () => {
    const next = catchUpSlice(drawn, target, 2);
    expect(next).toEqual([target[0], drawn[1], target[2], drawn[3]]);
    expect(catchUpSlice(next, target, 2)).toBe(target);
  });
  it.each([
    ["everything differing fits the slice", drawn, target, 3],
    ["another length", drawn.slice(1), target, 1],
    ["other shapes at a place", [drawn[1], drawn[0], drawn[2], drawn[3]], target, 1],
  ])("is the target when %s", (_what, from, to, count) => expect(catchUpSlice(from, to, count)).toBe(to));
});
