import { describe, expect, it } from "vitest";
import { rowDropMove, stackIndexOfRow, storedLayerName } from "./layerRows";

describe("layer rows", () => {
  it("row 0 shows the front-most shape", () => {
    expect([0, 1, 2].map((row) => stackIndexOfRow(row, 3))).toEqual([2, 1, 0]);
  });

  it.each<[string, number | null, number | null, number, ReturnType<typeof rowDropMove>]>([
    ["C's row (row 0) onto A's (row 2) sends C to the back", 0, 2, 3, { from: 2, to: 0 }],
    ["the back row onto the front row brings it to the front", 2, 0, 3, { from: 0, to: 2 }],
    ["one row down", 1, 2, 4, { from: 2, to: 1 }],
    ["released over its own row", 1, 1, 3, null],
    ["released without passing over a row", 1, null, 3, null],
    ["no drag started", null, 2, 3, null],
  ])("%s", (_name, start, target, count, expected) => {
    expect(rowDropMove(start, target, count)).toEqual(expected);
  });

  it.each<[string, string | null]>([
    ["My label", "My label"],
    ["  My label ", "My label"],
    ["My ", "My"],
    ["   ", null],
    ["", null],
  ])("the entry %j stores %j", (entry, stored) => {
    expect(storedLayerName(entry)).toBe(stored);
  });
});
