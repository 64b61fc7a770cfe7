// A grid of cells. `rows`, `cols`, the length lists, the cell grid and the
// box size are kept consistent by every structure change (see tableCells).
import { makeTableCells } from "../tableCells";
import { defineKind } from "./shapeKind";

export const tableKind = defineKind({
  type: "table",
  traits: { strokeSection: false },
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
