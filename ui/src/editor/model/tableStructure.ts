// Structure changes of a table: rows and columns added or removed at the
// end, and lengths spread evenly. Each returns the fields to write, keeping
// cells, length lists and box size consistent.
import type { Shape, TableCell } from "./shape";
import { copyCellGrid, gridCount, paddedSizes } from "./tableCells";

export const MAX_TABLE_COUNT = 20;
/** What a table lacking its structure fields counts as. */
export const TABLE_FALLBACK = { rows: 3, cols: 3, rowHeight: 20, colWidth: 60 } as const;

type TableFields = Partial<Shape>;

const newCell = (): TableCell => ({ text: "" });
const sum = (sizes: readonly number[]) => sizes.reduce((total, size) => total + size, 0);
const countOf = (value: unknown, fallback: number) => (typeof value === "number" && Number.isFinite(value) ? value : fallback);
const sizeList = (value: unknown): number[] =>
  Array.isArray(value) ? value.map((size) => (typeof size === "number" && Number.isFinite(size) ? size : 0)) : [];

/** The first `count` lengths, then `fallback` for each further one. */
function keptSizes(sizes: unknown, count: number, fallback: number): number[] {
  const list = sizeList(sizes).slice(0, count);
  while (list.length < count) list.push(fallback);
  return list;
}

/**
 * A typed row or column count: held to 1..20 and made whole. Null for an
 * entry that holds no number (an emptied field while retyping), which must
 * not shrink the table and drop its texts.
 */
export function tableCountEntry(entry: string): number | null {
  const text = entry.trim();
  if (text === "") return null;
  const value = Number(text);
  if (!Number.isFinite(value)) return null;
  return Math.min(MAX_TABLE_COUNT, Math.max(1, Math.trunc(value)));
}

/** The fields of a table given `rows` rows: kept rows copied, new rows of empty cells 20 px high. */
export function resizeTableRows(table: TableFields, rows: number) {
  const cols = countOf(table.cols, TABLE_FALLBACK.cols);
  const cells = copyCellGrid(table.cells).slice(0, rows);
  while (cells.length < rows) cells.push(Array.from({ length: cols }, newCell));
  const rowHeights = keptSizes(table.rowHeights, rows, TABLE_FALLBACK.rowHeight);
  return { rows, cells, rowHeights, height: sum(rowHeights) };
}

/** The fields of a table given `cols` columns: kept cells copied, new cells empty, new columns 60 px wide. */
export function resizeTableCols(table: TableFields, cols: number) {
  const rows = countOf(table.rows, TABLE_FALLBACK.rows);
  const grid = copyCellGrid(table.cells);
  const cells = Array.from({ length: rows }, (_, r) => {
    const row = (grid[r] ?? []).slice(0, cols);
    while (row.length < cols) row.push(newCell());
    return row;
  });
  const colWidths = keptSizes(table.colWidths, cols, TABLE_FALLBACK.colWidth);
  return { cols, cells, colWidths, width: sum(colWidths) };
}

/** Every row equally high, the table's height kept (rows × 20 when it has no row heights). */
export function distributeRowHeights(table: TableFields) {
  const rows = countOf(table.rows, TABLE_FALLBACK.rows);
  const total = sum(sizeList(table.rowHeights)) || rows * TABLE_FALLBACK.rowHeight;
  return { rowHeights: Array.from({ length: rows }, () => total / rows), height: total };
}

/** Every column equally wide, the table's width kept (columns × 60 when it has no widths). */
export function distributeColWidths(table: TableFields) {
  const cols = countOf(table.cols, TABLE_FALLBACK.cols);
  const total = sum(sizeList(table.colWidths)) || cols * TABLE_FALLBACK.colWidth;
  return { colWidths: Array.from({ length: cols }, () => total / cols), width: total };
}

/**
 * The length lists of a table that a new box side is given without them:
 * each column (row) scaled by the new width (height) over their sum, as a
 * resize by the handles scales them, so the grid spans the box it is given.
 * Empty when the change names the lists itself or leaves the sides as they are.
 */
export function gridFollowingBox(table: TableFields, change: TableFields): TableFields {
  const fields: TableFields = {};
  const follow = (side: "width" | "height", list: "colWidths" | "rowHeights", count: number, fallback: number) => {
    const size = change[side];
    if (Object.hasOwn(change, list) || typeof size !== "number" || !Number.isFinite(size) || size <= 0) return;
    const lengths = paddedSizes(table[list], count, fallback);
    const total = sum(lengths);
    if (total <= 0 || size === total) return;
    fields[list] = lengths.map((length) => (length * size) / total);
  };
  follow("width", "colWidths", gridCount(table.cols), TABLE_FALLBACK.colWidth);
  follow("height", "rowHeights", gridCount(table.rows), TABLE_FALLBACK.rowHeight);
  return fields;
}
