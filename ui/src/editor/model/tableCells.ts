// Table cells: new grids, copies, single-cell edits and the style a cell
// shows when it leaves fields to its table.
import type { Shape, TableCell } from "./shape";
import { tableCellDefaults } from "./sharedDefaults";

/** A rows-by-columns grid of new cells, each with empty text and the full cell style. */
export function makeTableCells(rows: number, columns: number): TableCell[][] {
  return Array.from({ length: Math.max(0, rows) }, () =>
    Array.from({ length: Math.max(0, columns) }, (): TableCell => ({ text: "", ...tableCellDefaults })),
  );
}

/** A copy of a cell grid in which every row and every cell is a record of its own. */
export function copyCellGrid(cells: unknown): TableCell[][] {
  if (!Array.isArray(cells)) return [];
  return cells.map((row) => (Array.isArray(row) ? row.map((cell) => ({ ...(cell as TableCell) })) : []));
}

/** The cell at a row and column, or undefined when the grid has none there. */
export function cellAt(cells: unknown, row: number, col: number): TableCell | undefined {
  if (!Array.isArray(cells)) return undefined;
  const cellRow: unknown = cells[row];
  if (!Array.isArray(cellRow)) return undefined;
  const cell: unknown = cellRow[col];
  return cell !== null && typeof cell === "object" ? (cell as TableCell) : undefined;
}

/**
 * A copy of the grid with the fields laid over one cell, or null when the
 * grid holds no cell at that place (the edit is then dropped).
 */
export function withCellFields(cells: unknown, row: number, col: number, fields: Partial<TableCell>): TableCell[][] | null {
  if (!cellAt(cells, row, col)) return null;
  const grid = copyCellGrid(cells);
  grid[row][col] = { ...grid[row][col], ...fields };
  return grid;
}

/** The text style of a cell as the panels show it: the cell's own, else the table's, else the defaults. */
export type ResolvedCellStyle = Required<Omit<TableCell, "text" | "fill">>;

/** Resolves every style field of a cell against its table and the cell defaults. */
export function resolveCellStyle(table: Partial<Shape>, cell: TableCell | undefined): ResolvedCellStyle {
  const own = cell ?? {};
  return {
    fontFamily: own.fontFamily ?? table.fontFamily ?? tableCellDefaults.fontFamily,
    fontSize: own.fontSize ?? table.fontSize ?? tableCellDefaults.fontSize,
    horizontalAlign: own.horizontalAlign ?? (table.horizontalAlign as TableCell["horizontalAlign"]) ?? tableCellDefaults.horizontalAlign,
    verticalAlign: own.verticalAlign ?? (table.verticalAlign as TableCell["verticalAlign"]) ?? tableCellDefaults.verticalAlign,
    bold: own.bold ?? tableCellDefaults.bold,
    italic: own.italic ?? tableCellDefaults.italic,
    underline: own.underline ?? tableCellDefaults.underline,
    strikethrough: own.strikethrough ?? tableCellDefaults.strikethrough,
    textTransform: own.textTransform ?? tableCellDefaults.textTransform,
  };
}

/**
 * A copy of the grid with at least `rows` rows of at least `cols` cells, the
 * missing ones new cells of empty text, so an edit of any cell the table
 * shows has a cell to land in. An imported grid may be shorter than its table.
 */
export function paddedCellGrid(cells: unknown, rows: number, cols: number): TableCell[][] {
  const source: unknown[] = Array.isArray(cells) ? cells : [];
  return Array.from({ length: Math.max(rows, source.length) }, (_, r) => {
    const row = source[r];
    const length = Math.max(cols, Array.isArray(row) ? row.length : 0);
    return Array.from({ length }, (_, c): TableCell => {
      const cell = cellAt(source, r, c);
      return cell ? { ...cell } : { text: "" };
    });
  });
}

/** A count of rows or columns as the canvas draws it: 3 when absent, 0 or unreadable. */
export function gridCount(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) && value >= 1 ? Math.floor(value) : 3;
}

/** A list of `count` lengths: each missing, zero or unreadable entry becomes the fallback. */
export function paddedSizes(sizes: unknown, count: number, fallback: number): number[] {
  const list: unknown[] = Array.isArray(sizes) ? sizes : [];
  return Array.from({ length: count }, (_, i) => {
    const size = list[i];
    return typeof size === "number" && Number.isFinite(size) && size !== 0 ? size : fallback;
  });
}
