// A change of the document that moves shapes (a key move, a drag's drop,
// the undo or redo of either, an open of the same shapes elsewhere) need not
// wait for React to redraw every moved shape: on a large design the canvas
// puts the moved nodes in place at once and lets React catch up with the
// records in the background.
import type { Shape } from "../../model/shape";
import { sameExceptPlace } from "./placedRecords";

/** One shape moved to a new centre. */
export interface QuietMove {
  id: string;
  x: number;
  y: number;
}

/** A change of the same shapes in the same order. */
export interface SameShapesChange {
  /** The records that only moved, to their new centres. */
  moves: QuietMove[];
  /** How many records changed beyond their place. */
  changed: number;
}

/**
 * How `after` differs from `before` when both hold the same shapes in the
 * same order: the records that differ in `x` and `y` alone (both numbers)
 * as moves, and how many others changed. Null for any other change.
 */
export function movesAmong(before: readonly Shape[], after: readonly Shape[]): SameShapesChange | null {
  if (before.length !== after.length) return null;
  const moves: QuietMove[] = [];
  let changed = 0;
  for (let i = 0; i < after.length; i++) {
    const was = before[i];
    const now = after[i];
    if (was === now) continue;
    if (was.id !== now.id) return null;
    if (!sameExceptPlace(was, now)) {
      changed++;
      continue;
    }
    if (typeof now.x !== "number" || typeof now.y !== "number") return null;
    if (now.x !== was.x || now.y !== was.y) moves.push({ id: now.id, x: now.x, y: now.y });
  }
  return { moves, changed };
}
