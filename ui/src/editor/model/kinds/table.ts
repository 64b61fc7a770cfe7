// A grid of cells. `rows`, `cols`, the length lists, the cell grid and the
// box size are kept consistent by every structure change (see tableCells).
import { makeTableCells } from "../tableCells";
import { defineKind } from "./shapeKind";

export const tableKind = defineKind({
  type: "table",
  traits: {
    nameKeys: ["type.table", "type.tables"],
    strokeSection: false,
    sizedByGrid: true,
    minStrokeWidth: 1,
    ownSection: { id: "table", onlyOne: false },
    // A new table keeps its fixed size, whatever the label's.
    newShape: () => ({
      rows: 2,
      cols: 3,
      rowHeights: [20, 20],
      colWidths: [60, 60, 60],
      width: 180,
      height: 40,
      cells: [0, 1].map(() => [0, 1, 2].map(() => ({ text: "" }))),
    }),
  },
  withFont: true,
  own: {
    hasFill: true,
    hasStrokeWidth: true,
    fill: "#ffffff",
    stroke: "#000000",
    strokeWidth: 1,
    width: 180,
    height: 60,
    rows: 3,
    cols: 3,
    rowHeights: [20, 20, 20],
    colWidths: [60, 60, 60],
    cells: makeTableCells(3, 3),
    cellPadding: 2,
    horizontalAlign: "center",
    verticalAlign: "middle",
  },
});
