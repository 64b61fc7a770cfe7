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
