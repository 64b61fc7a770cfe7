// How many of the document's shapes the canvas holds as nodes. A design that
// brings thousands of new shapes at once (an open) is mounted a slice per
// frame, in stacking order, so the window goes on answering while the view
// catches up with the document; a smaller change is mounted in one go.
import type { Shape } from "../model/shape";

/** Up to this many new shapes are mounted in one go. */
export const MOUNT_AT_ONCE = 1000;
/** How many shapes the first frame of a spread mounting holds; each later frame adds half as many as are there, at least this many. */
export const MOUNT_SLICE = 500;
/** The most shapes one later frame adds. */
export const MOUNT_SLICE_MAX = 1500;

/**
 * How many shapes, from the bottom of the stacking order, the canvas holds
 * after the document changed to `shapes`, `mounted` being the ids it held:
 * all of them, unless more than MOUNT_AT_ONCE are new; then the shapes below
 * the first new one and a slice more.
 */
export function mountedCount(shapes: readonly Pick<Shape, "id">[], mounted: ReadonlySet<string>): number {
  let fresh = 0;
  let firstFresh = -1;
  for (let i = 0; i < shapes.length; i++) {
    if (mounted.has(shapes[i].id)) continue;
    fresh++;
    if (firstFresh < 0) firstFresh = i;
  }
  if (fresh <= MOUNT_AT_ONCE) return shapes.length;
  return Math.min(shapes.length, firstFresh + MOUNT_SLICE);
}

/**
 * The count after one more frame of mounting: each frame also draws every
 * shape already there, so the slices grow with them (up to MOUNT_SLICE_MAX)
 * and the frames stay few.
 */
export function grownCount(count: number, total: number): number {
  const slice = Math.min(MOUNT_SLICE_MAX, Math.max(MOUNT_SLICE, Math.floor(count / 2)));
  return Math.min(total, count + slice);
}

// The canvas's way of mounting every shape now, while it is there; true when it mounted any.
let mountAll: (() => boolean) | null = null;

/** Lets the canvas say how every shape is mounted at once (true when some were not); returns the undoing. */
export function setMountEveryShape(finish: () => boolean): () => void {
  mountAll = finish;
  return () => {
    if (mountAll === finish) mountAll = null;
  };
}

/** Mounts every shape of the document now, for a picture that must hold them all; true when some were not. */
export function mountEveryShape(): boolean {
  return mountAll?.() ?? false;
}
