import { describe, expect, it } from "vitest";
import type { Shape } from "./shape";
import { makeTableCells } from "./tableCells";
import { distributeColWidths, distributeRowHeights, gridFollowingBox, resizeTableCols, resizeTableRows, tableCountEntry } from "./tableStructure";

// A 3 x 3 table whose cells hold their place as text ("r,c").
function table(fields: Partial<Shape> = {}): Partial<Shape> {
  const cells = makeTableCells(3, 3).map((row, r) => row.map((cell, c) => ({ ...cell, text: `${r},${c}` })));
  return { rows: 3, cols: 3, cells, rowHeights: [10, 20, 30], colWidths: [60, 60, 60], ...fields };
}
const texts = (cells: { text?: unknown }[][]) => cells.map((row) => row.map((cell) => cell.text));

describe("table structure", () => {
  it("adds rows of empty cells 20 px high and removes them with their texts", () => {
    const grown = resizeTableRows(table(), 5);
    expect(texts(grown.cells)).toEqual([["0,0", "0,1", "0,2"], ["1,0", "1,1", "1,2"], ["2,0", "2,1", "2,2"], ["", "", ""], ["", "", ""]]);
    expect(grown.cells[3][0]).toEqual({ text: "" });
    expect(grown).toMatchObject({ rows: 5, rowHeights: [10, 20, 30, 20, 20], height: 100 });
    const shrunk = resizeTableRows({ ...table(), ...grown }, 2);
    expect(texts(shrunk.cells)).toEqual([["0,0", "0,1", "0,2"], ["1,0", "1,1", "1,2"]]);
    expect(shrunk).toMatchObject({ rowHeights: [10, 20], height: 30 });
  });

  it("adds and removes columns in every row", () => {
    const grown = resizeTableCols(table(), 4);
    expect(texts(grown.cells)).toEqual([["0,0", "0,1", "0,2", ""], ["1,0", "1,1", "1,2", ""], ["2,0", "2,1", "2,2", ""]]);
    expect(grown).toMatchObject({ cols: 4, colWidths: [60, 60, 60, 60], width: 240 });
    expect(resizeTableCols(table(), 1)).toMatchObject({ cols: 1, colWidths: [60], width: 60 });
  });

  it("copies the cells it keeps", () => {
    const source = table();
    const grown = resizeTableRows(source, 4);
    grown.cells[0][0].text = "changed";
    expect(source.cells![0][0].text).toBe("0,0");
  });

  it("fills rows missing from a short grid when columns change", () => {
    const short = table({ cells: [[{ text: "only" }]] });
    expect(texts(resizeTableCols(short, 2).cells)).toEqual([["only", ""], ["", ""], ["", ""]]);
  });

  it.each([
    ["row heights 10, 20, 30", table(), { rowHeights: [20, 20, 20], height: 60 }],
    ["no row heights and 4 rows", table({ rows: 4, rowHeights: undefined }), { rowHeights: [20, 20, 20, 20], height: 80 }],
  ])("spreads %s evenly", (_name, source, expected) => {
    expect(distributeRowHeights(source)).toEqual(expected);
  });

  it("spreads column widths evenly", () => {
    expect(distributeColWidths(table({ colWidths: [30, 90] , cols: 2 }))).toEqual({ colWidths: [60, 60], width: 120 });
    expect(distributeColWidths(table({ colWidths: [] }))).toEqual({ colWidths: [60, 60, 60], width: 180 });
  });

  it.each<[string, number | null]>([
    ["", null],
    ["  ", null],
    ["abc", null],
    ["0", 1],
    ["-3", 1],
    ["4", 4],
    ["2.7", 2],
    ["25", 20],
  ])("reads the count entry %j as %s", (entry, count) => {
    expect(tableCountEntry(entry)).toBe(count);
  });
});

describe("a table's grid following its box", () => {
  it.each([
    ["a new width scales the columns", { width: 90 }, { colWidths: [30, 30, 30] }],
    ["a new height scales the rows", { height: 120 }, { rowHeights: [20, 40, 60] }],
    ["both sides scale both lists", { width: 360, height: 30 }, { colWidths: [120, 120, 120], rowHeights: [5, 10, 15] }],
    ["lengths given with the side are kept", { width: 90, colWidths: [10, 80] }, {}],
    ["a side as it is changes nothing", { width: 180, x: 5 }, {}],
    ["a side that is no length changes nothing", { width: 0, height: Number.NaN }, {}],
  ])("%s", (_case, change, fields) => {
    expect(gridFollowingBox(table(), change as Partial<Shape>)).toEqual(fields);
  });

  it("spreads a side over the lengths the canvas draws when the lists are short or absent", () => {
    expect(gridFollowingBox(table({ colWidths: [120], rowHeights: undefined }), { width: 480, height: 120 })).toEqual({
      colWidths: [240, 120, 120],
      rowHeights: [40, 40, 40],
    });
  });
});
