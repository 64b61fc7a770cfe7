// The geometry and the cell texts of a table as the canvas draws them, with
// the fallbacks for absent fields.
import type { Shape, TableCell } from "../../model/shape";
import { shapeText } from "../../model/shapeText";
import { cellAt, gridCount, paddedSizes, resolveCellStyle } from "../../model/tableCells";

export const COLUMN_FALLBACK = 60;
export const ROW_FALLBACK = 20;

const orDefault = (value: unknown, fallback: string) => (typeof value === "string" && value !== "" ? value : fallback);

export interface TableLayout {
  rows: number;
  cols: number;
  colWidths: number[];
  rowHeights: number[];
  /** Column offsets x(0) … x(cols). */
  xs: number[];
  /** Row offsets y(0) … y(rows). */
  ys: number[];
  totalWidth: number;
  totalHeight: number;
  padding: number;
  fill: string;
  stroke: string;
  strokeWidth: number;
}

function offsets(sizes: number[]): number[] {
  const result = [0];
  for (const size of sizes) result.push(result[result.length - 1] + size);
  return result;
}

export function tableLayout(table: Partial<Shape>): TableLayout {
  const rows = gridCount(table.rows);
  const cols = gridCount(table.cols);
  // A length list shorter than the grid gets the fallback for the rest, so the sums span every cell.
  const colWidths = paddedSizes(table.colWidths, cols, COLUMN_FALLBACK);
  const rowHeights = paddedSizes(table.rowHeights, rows, ROW_FALLBACK);
  const xs = offsets(colWidths);
  const ys = offsets(rowHeights);
  const padding = typeof table.cellPadding === "number" && Number.isFinite(table.cellPadding) ? table.cellPadding : 2;
  const strokeWidth = typeof table.strokeWidth === "number" && Number.isFinite(table.strokeWidth) && table.strokeWidth !== 0 ? table.strokeWidth : 1;
  return {
    rows,
    cols,
    colWidths,
    rowHeights,
    xs,
    ys,
    totalWidth: xs[cols] || 180,
    totalHeight: ys[rows] || 60,
    padding,
    fill: orDefault(table.fill, "#ffffff"),
    stroke: orDefault(table.stroke, "#000000"),
    strokeWidth,
  };
}

/** A cell's text after its case transform; "capitalize" raises each word's first letter and keeps the rest as typed. */
export function cellShownText(cell: TableCell | undefined): string {
  const text = shapeText(cell);
  switch (cell?.textTransform) {
    case "uppercase":
      return text.toUpperCase();
    case "lowercase":
      return text.toLowerCase();
    case "capitalize":
      return text.replace(/(?<![\p{L}\p{N}_'’])\p{L}/gu, (letter) => letter.toUpperCase());
    default:
      return text;
  }
}

/** A cell's text colour: its own, else black on a plain white table, else the grid colour. */
export function cellTextColor(cell: TableCell | undefined, layout: Pick<TableLayout, "fill" | "stroke">): string {
  if (cell && typeof cell.fill === "string" && cell.fill !== "") return cell.fill;
  return layout.fill === "#ffffff" ? "#000000" : layout.stroke;
}

/** Everything a cell's text node shows. */
export function cellTextAttrs(table: Partial<Shape>, layout: TableLayout, row: number, col: number) {
  const cell = cellAt(table.cells, row, col);
  const style = resolveCellStyle(table, cell);
  const fontStyle = style.bold && style.italic ? "bold italic" : style.bold ? "bold" : style.italic ? "italic" : "";
  return {
    x: layout.xs[col] + layout.padding,
    y: layout.ys[row] + layout.padding,
    width: layout.colWidths[col] - 2 * layout.padding,
    height: layout.rowHeights[row] - 2 * layout.padding,
    wrap: "word",
    ellipsis: true,
    text: cellShownText(cell),
    fontSize: style.fontSize,
    fontFamily: style.fontFamily,
    align: style.horizontalAlign,
    verticalAlign: style.verticalAlign,
    fontStyle,
    textDecoration: style.underline ? "underline" : "",
    fill: cellTextColor(cell, layout),
  };
}
