import { describe, expect, it } from "vitest";
import { rowDropMove, shownRows, stackIndexOfRow, storedLayerName } from "./layerRows";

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

describe("the rows the list draws", () => {
  it.each<[string, [number, number, number, number, number], { first: number; last: number }]>([
    ["at the top: the view's rows and those beyond it", [0, 480, 0, 48, 2000], { first: 0, last: 20 }],
    ["scrolled into the list", [4800, 480, 0, 48, 2000], { first: 90, last: 120 }],
    ["below content above the list", [4800, 480, 480, 48, 2000], { first: 80, last: 110 }],
    ["at the bottom", [2000 * 48, 480, 0, 48, 2000], { first: 1990, last: 2000 }],
    ["a short list", [0, 480, 0, 48, 3], { first: 0, last: 3 }],
    ["no list", [0, 480, 0, 48, 0], { first: 0, last: 0 }],
    ["before any row is measured", [0, 0, 0, 0, 500], { first: 0, last: 20 }],
  ])("%s", (_, [scrollTop, viewHeight, listTop, pitch, count], rows) => {
    expect(shownRows(scrollTop, viewHeight, listTop, pitch, count)).toEqual(rows);
  });
});
