// Records made from another one by moving it: the same members, the place
// aside. The store never changes a record in place, so a record made so is
// the other one moved for as long as both are in use, and telling that a
// record only moved (for thousands of records at an open) needs no
// comparison of their members.
import type { Shape } from "./shape";

const movedFrom = new WeakMap<Shape, Shape>();

/** `record` with its centre at (x, y), its other members shared. */
export function movedRecord(record: Shape, x: number, y: number): Shape {
  const moved = { ...record, x, y };
  movedFrom.set(moved, record);
  return moved;
}

/** Whether `after` is `before` moved by movedRecord. */
export function isMovedFrom(after: Shape, before: Shape): boolean {
  return movedFrom.get(after) === before;
}
