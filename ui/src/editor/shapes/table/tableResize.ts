// Moving the border between two columns or two rows: the border moves
// between its two neighbours only, so the table keeps its total size.
export type BorderAxis = "col" | "row";

export interface BorderResize {
  type: BorderAxis;
  /** The border's number: it lies after column (row) `index`. */
  index: number;
  /** The pointer's client coordinate on the axis at the press. */
  startPos: number;
  startSize: number;
  nextSize: number;
  /** The lengths at the press, one per column (row). */
  startSizes: number[];
}

export const MIN_COLUMN_WIDTH = 20;
export const MIN_ROW_HEIGHT = 15;

/** The lengths for a pointer at `clientPos`, at zoom `zoom` on the axis. */
export function resizedSizes(resize: BorderResize, clientPos: number, zoom: number): number[] {
  const minimum = resize.type === "col" ? MIN_COLUMN_WIDTH : MIN_ROW_HEIGHT;
  const raw = (clientPos - resize.startPos) / (zoom || 1);
  const delta = Math.min(resize.nextSize - minimum, Math.max(-(resize.startSize - minimum), raw));
  const sizes = [...resize.startSizes];
  sizes[resize.index] = resize.startSize + delta;
  sizes[resize.index + 1] = resize.nextSize - delta;
  return sizes;
}

/** The record fields for a list of lengths: the list and its sum as the box side. */
export function sizeFields(type: BorderAxis, sizes: number[]) {
  const total = sizes.reduce((sum, size) => sum + size, 0);
  return type === "col" ? { colWidths: sizes, width: total } : { rowHeights: sizes, height: total };
}

/** True when two length lists differ in length or in any entry. */
export function sizesDiffer(a: unknown, b: readonly number[]): boolean {
  if (!Array.isArray(a) || a.length !== b.length) return true;
  return a.some((size, i) => size !== b[i]);
}
