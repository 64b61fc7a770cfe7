// Rows of the layers list run front-most first: row i shows the shape at
// stacking index (count - 1 - i).

/** The stacking index a row shows, and the one a row dropped there moves to. */
export function stackIndexOfRow(row: number, count: number): number {
  return count - 1 - row;
}

/** The move a finished row drag asks for, or null when it moves nothing. */
export function rowDropMove(startRow: number | null, targetRow: number | null, count: number): { from: number; to: number } | null {
  if (startRow === null || targetRow === null || startRow === targetRow) return null;
  return { from: stackIndexOfRow(startRow, count), to: stackIndexOfRow(targetRow, count) };
}

/** A name entry as stored: trimmed, or nothing for an entry of blanks. */
export function storedLayerName(entry: string): string | null {
  const trimmed = entry.trim();
  return trimmed === "" ? null : trimmed;
}

/** The rows a list of `count` rows draws: from `first` up to, not including, `last`. */
export interface ShownRows {
  first: number;
  last: number;
}

/** Rows drawn beyond each edge of the view, so a scroll shows drawn rows before the next ones come. */
export const ROWS_BEYOND_VIEW = 10;

/**
 * The rows within a scrolled view, and a few beyond: `listTop` is where the
 * list starts in the scrolled content, `pitch` the distance from one row to
 * the next (all rows are of one height).
 */
export function shownRows(scrollTop: number, viewHeight: number, listTop: number, pitch: number, count: number): ShownRows {
  if (count === 0 || !(pitch > 0)) return { first: 0, last: Math.min(count, 2 * ROWS_BEYOND_VIEW) };
  const top = scrollTop - listTop;
  const first = Math.max(0, Math.min(count, Math.floor(top / pitch) - ROWS_BEYOND_VIEW));
  const last = Math.max(first, Math.min(count, Math.ceil((top + viewHeight) / pitch) + ROWS_BEYOND_VIEW));
  return { first, last };
}
