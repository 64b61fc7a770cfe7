import { describe, expect, it } from "vitest";
import { shapeDefaults } from "../../model/kinds";
import type { Shape } from "../../model/shape";
import { paddedCellGrid } from "../../model/tableCells";
import { cellShownText, cellTextAttrs, cellTextColor, tableLayout } from "./tableLayout";
import { resizedSizes, sizeFields, sizesDiffer, type BorderResize } from "./tableResize";

const table = (fields: Partial<Shape>) => ({ ...shapeDefaults("table"), ...fields }) as Partial<Shape>;

describe("tableLayout", () => {
  it("lays out the default table", () => {
    const layout = tableLayout(table({}));
    expect(layout).toMatchObject({ rows: 3, cols: 3, xs: [0, 60, 120, 180], ys: [0, 20, 40, 60], totalWidth: 180, totalHeight: 60 });
  });

  it.each([
    // absent or zero counts and lengths take the fallbacks; a short list is padded
    [{ rows: 0, cols: undefined, rowHeights: undefined, colWidths: [] }, [60, 60, 60], [20, 20, 20]],
    [{ rows: 2, cols: 3, rowHeights: [30], colWidths: [40, 0] }, [40, 60, 60], [30, 20]],
    [{ rows: 1, cols: 2, rowHeights: [10], colWidths: [25, 35] }, [25, 35], [10]],
  ])("%j gives columns %j and rows %j", (fields, colWidths, rowHeights) => {
    const layout = tableLayout(table(fields));
    expect(layout.colWidths).toEqual(colWidths);
    expect(layout.rowHeights).toEqual(rowHeights);
    expect(layout.totalWidth).toBe(colWidths.reduce((a, b) => a + b));
  });

  it.each([
    [{ fill: "", stroke: "", strokeWidth: 0 }, "#ffffff", "#000000", 1],
    [{ fill: "#eeeeee", stroke: "#ff0000", strokeWidth: 2 }, "#eeeeee", "#ff0000", 2],
  ])("%j is drawn with fill %s, grid %s %i", (fields, fill, stroke, strokeWidth) => {
    expect(tableLayout(table(fields))).toMatchObject({ fill, stroke, strokeWidth });
  });
});

describe("cell texts", () => {
  it.each([
    [{ fill: "#ffffff", stroke: "#ff0000" }, undefined, "#000000"],
    [{ fill: "#fffffe", stroke: "#ff0000" }, undefined, "#ff0000"],
    [{ fill: "#FFFFFF", stroke: "#ff0000" }, undefined, "#ff0000"],
    [{ fill: "#00ff00", stroke: "#ff0000" }, "#0000ff", "#0000ff"],
  ])("on a table %j a cell with colour %s is drawn in %s", (fields, own, color) => {
    expect(cellTextColor({ text: "a", fill: own }, tableLayout(table(fields)))).toBe(color);
  });

  it.each([
    ["hello wORLD", "capitalize", "Hello WORLD"],
    ["don't stop élan", "capitalize", "Don't Stop Élan"],
    ["Mixed", "uppercase", "MIXED"],
    ["Mixed", "lowercase", "mixed"],
    [42, "none", "42"],
  ])("%j with %s shows %j", (text, textTransform, shown) => {
    expect(cellShownText({ text, textTransform: textTransform as "none" })).toBe(shown);
  });

  it("styles a cell by its own fields, then the table's, and never by the table's flags", () => {
    const t = table({ fontSize: 20, fontFamily: "Oswald", bold: true, underline: true, horizontalAlign: "left", cellPadding: 0 });
    t.cells = [[{ text: "a", italic: true, fontSize: 9 }, { text: "b", bold: true, italic: true, underline: true, strikethrough: true }]];
    const layout = tableLayout(t);
    expect(cellTextAttrs(t, layout, 0, 0)).toMatchObject({
      x: 0, y: 0, width: 60, height: 20, fontSize: 9, fontFamily: "Oswald", align: "left", verticalAlign: "middle",
      fontStyle: "italic", textDecoration: "", wrap: "word", ellipsis: true, fill: "#000000",
    });
    expect(cellTextAttrs(t, layout, 0, 1)).toMatchObject({ x: 60, fontSize: 20, fontStyle: "bold italic", textDecoration: "underline" });
    expect(cellTextAttrs(t, layout, 2, 2)).toMatchObject({ x: 120, y: 40, text: "", fontSize: 20 });
  });
});

describe("border resize", () => {
  const columns: BorderResize = { type: "col", index: 0, startPos: 500, startSize: 60, nextSize: 60, startSizes: [60, 60, 60] };
  const rows: BorderResize = { type: "row", index: 1, startPos: 300, startSize: 20, nextSize: 20, startSizes: [20, 20, 20] };
  it.each([
    // 100 screen px right at zoom 2 asks for 110 and 10; the column minimum keeps 100 and 20
    [columns, 600, 2, [100, 20, 60]],
    [columns, 520, 2, [70, 50, 60]],
    [columns, 380, 1, [20, 100, 60]],
    [columns, 500, 1, [60, 60, 60]],
    // a row border dragged up stops at an upper row of 15
    [rows, 200, 1, [20, 15, 25]],
    [rows, 302, 0, [20, 22, 18]],
  ])("%j to %i at zoom %s gives %j", (resize, pos, zoom, sizes) => {
    const result = resizedSizes(resize, pos, zoom);
    expect(result).toEqual(sizes);
    expect(result.reduce((a, b) => a + b)).toBe(resize.startSizes.reduce((a, b) => a + b));
  });

  it("writes the list with its sum as the side", () => {
    expect(sizeFields("col", [100, 20, 60])).toEqual({ colWidths: [100, 20, 60], width: 180 });
    expect(sizeFields("row", [20, 15, 25])).toEqual({ rowHeights: [20, 15, 25], height: 60 });
  });

  it.each([
    [[60, 60, 60], false],
    [[60, 60], true],
    [[60, 61, 60], true],
    [undefined, true],
  ])("%j differs from the start: %s", (list, differs) => {
    expect(sizesDiffer(list, [60, 60, 60])).toBe(differs);
  });
});

describe("paddedCellGrid", () => {
  it("fills the rows and cells an imported grid lacks, copying the rest", () => {
    const first = { text: "a", bold: true };
    const cells = [[first], null, [{ text: "c" }, "junk"]];
    const grid = paddedCellGrid(cells, 3, 2);
    expect(grid).toEqual([[first, { text: "" }], [{ text: "" }, { text: "" }], [{ text: "c" }, { text: "" }]]);
    expect(grid[0][0]).not.toBe(first);
    expect(cells[0]).toHaveLength(1);
  });
});
