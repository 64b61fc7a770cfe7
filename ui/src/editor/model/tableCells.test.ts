import { describe, expect, it } from "vitest";
import { cellAt, copyCellGrid, makeTableCells, resolveCellStyle, withCellFields } from "./tableCells";

describe("table cells", () => {
  it("makes a grid of separate cells with empty text and the full cell style", () => {
    const cells = makeTableCells(2, 4);
    expect(cells).toHaveLength(2);
    expect(cells.every((row) => row.length === 4)).toBe(true);
    expect(cells[1][3]).toEqual({
      text: "", fontSize: 12, fontFamily: "Arial", bold: false, italic: false, underline: false,
      strikethrough: false, textTransform: "none", horizontalAlign: "center", verticalAlign: "middle",
    });
    expect(cells[1][3]).not.toHaveProperty("fill");
    expect(cells[0][0]).not.toBe(cells[0][1]);
  });

  it("edits one cell in a copy of the grid and leaves the rest untouched", () => {
    const cells = [[{ text: "a" }, { text: "b" }], [{ text: "c" }]];
    const edited = withCellFields(cells, 0, 1, { bold: true })!;
    expect(edited[0][1]).toEqual({ text: "b", bold: true });
    expect(cells[0][1]).toEqual({ text: "b" });
    expect(edited[0][0]).not.toBe(cells[0][0]);
    expect(edited[0][0]).toEqual(cells[0][0]);
  });

  it.each<[unknown, number, number]>([
    [[[{ text: "a" }]], 1, 0],
    [[[{ text: "a" }]], 0, 1],
    [[["not a cell"]], 0, 0],
    ["not a grid", 0, 0],
    [undefined, 0, 0],
  ])("drops an edit of a cell that does not exist (%j at %i, %i)", (cells, row, col) => {
    expect(cellAt(cells, row, col)).toBeUndefined();
    expect(withCellFields(cells, row, col, { text: "x" })).toBeNull();
  });

  it("copies a ragged or broken grid without failing", () => {
    expect(copyCellGrid([[{ text: 1 }], "row"])).toEqual([[{ text: 1 }], []]);
    expect(copyCellGrid(null)).toEqual([]);
  });

  it.each<[string, Record<string, unknown>, Record<string, unknown>, Record<string, unknown>]>([
    ["the cell's own value", { fontFamily: "Courier New" }, { fontFamily: "Oswald" }, { fontFamily: "Oswald" }],
    ["the table's value", { fontFamily: "Courier New", fontSize: 16 }, {}, { fontFamily: "Courier New", fontSize: 16 }],
    ["the defaults", {}, {}, { fontFamily: "Arial", fontSize: 12, horizontalAlign: "center", bold: false }],
    ["the defaults for flags the table has", { bold: true, textTransform: "uppercase" }, {}, { bold: false, textTransform: "none" }],
  ])("resolves a cell's style from %s", (_, table, cell, style) => {
    expect(resolveCellStyle(table, { text: "", ...cell })).toMatchObject(style);
  });
});
