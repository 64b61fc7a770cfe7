// How many of the document's shapes the canvas holds as nodes. A change that
// brings thousands of new shapes at once (an open, a paste) is mounted a
// slice per frame, in stacking order, each slice as large as the frame's
// budget holds, so the window goes on answering while the view catches up
// with the document; a smaller change is mounted in one go.
import type { Shape } from "../../model/shape";
import type { PlacedRecords } from "./placedRecords";

/** Up to this many new shapes are mounted in one go. */
export const MOUNT_AT_ONCE = 1000;
/** How many new shapes the first slice of a spread mounting holds, and the fewest a later one adds. */
export const MOUNT_SLICE = 500;
/** How long the render of one later slice of a spread mounting may take, in ms: the slices are sized to it. */
export const MOUNT_FRAME_MS = 100;
/** The least a slice's render gets of a frame, in ms, however long the work before it took. */
export const MOUNT_RENDER_LEAST_MS = 40;
/** A later slice holds at most this many times the last one, whatever its pace said. */
export const MOUNT_GROWTH = 2;
/** A frame whose draw took longer than this, in ms, before a slice was due leaves the slice to the next frame. */
export const MOUNT_AFTER_DRAW_MS = 25;
/**
 * From this many new shapes on top of shapes drawn (a paste), their pictures are painted once they are all
 * mounted: painted in the frames they mount in, with the pictures joined and painted again as the design
 * grows, those frames held the window too long. Fewer are painted as they come, in fewer frames.
 */
export const PAINT_AFTER_MOUNT_FROM = 5000;

/**
 * Whether a slice is mounted in this frame, `usedMs` of it being gone (the
 * layer's draw of the last slice): a frame that drew much leaves it to the
 * next, so that draws and slices take frames in turn; but never twice in a
 * row, so that a draw in every frame (a drag meanwhile) holds no slice back.
 */
export function mountsThisFrame(usedMs: number, leftLast: boolean): boolean {
  return leftLast || usedMs <= MOUNT_AFTER_DRAW_MS;
}

/**
 * How many shapes, from the bottom of the stacking order, the canvas holds
 * after the document changed to `shapes`, `mounted` being the ids it held:
 * all of them, unless more than MOUNT_AT_ONCE are new; then the shapes below
 * the first new one: the change's own render (a paste's, in its key press)
 * mounts none of them, and the slices follow a frame at a time.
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
  return firstFresh;
}

/** How many shapes the first frame redraws when an open replaced the records of the shapes on the canvas. */
export const RELOAD_SLICE = 2500;
/** How long the page may spend on one later frame of such a redraw, in ms: the slices are sized to it. */
export const RELOAD_FRAME_MS = 120;

/**
 * How many shapes the next frame of a redraw after an open takes, from the
 * last frame's slice and the ms its render took: as many as fit in
 * RELOAD_FRAME_MS at that pace, no fewer than MOUNT_SLICE.
 */
export function nextReloadSlice(slice: number, spentMs: number): number {
  return sliceWithin(slice, spentMs, RELOAD_FRAME_MS, MOUNT_SLICE);
}

/**
 * How many records the next render takes when the last one took `spentMs`
 * over `slice` of them: as many as fit in `budgetMs` at that pace, no fewer
 * than `least`; `slice` again when the time is unknown.
 */
export function sliceWithin(slice: number, spentMs: number, budgetMs: number, least: number): number {
  if (!(spentMs > 0)) return slice;
  return Math.max(least, Math.floor((slice * budgetMs) / spentMs));
}

/**
 * How many shapes, from the bottom of the stacking order, show the records
 * of a design just opened over `mounted` (the records the canvas held, by
 * id): all of them, unless more than MOUNT_AT_ONCE are new ids or records
 * to draw anew (not those moved where the canvas put their nodes); then the
 * shapes below the first of those and a slice more.
 */
export function reloadedCount(
  shapes: readonly Shape[],
  mounted: ReadonlyMap<string, Shape>,
  placed: Pick<PlacedRecords, "drawsAsBefore">,
): number {
  let fresh = 0;
  let firstFresh = -1;
  for (let i = 0; i < shapes.length; i++) {
    const held = mounted.get(shapes[i].id);
    if (held !== undefined && placed.drawsAsBefore(held, shapes[i])) continue;
    fresh++;
    if (firstFresh < 0) firstFresh = i;
  }
  if (fresh <= MOUNT_AT_ONCE) return shapes.length;
  return Math.min(shapes.length, firstFresh + RELOAD_SLICE);
}

/** What the canvas holds as nodes while a design is mounted in slices. */
export interface MountedView {
  shapes: readonly Shape[];
  /** The first `count` shapes are held as they are. */
  count: number;
  /** How many shapes the last frame added to `count`. */
  slice: number;
  /**
   * The records the canvas held before an open replaced them, by id: a shape above `count` that one of them
   * has keeps its node, drawn as it was, until its slice comes. Null: the shapes above `count` have no node.
   */
  earlier: ReadonlyMap<string, Shape> | null;
}

/** The records the canvas holds as nodes, in stacking order. */
export function mountedRecords(view: MountedView): readonly Shape[] {
  const { shapes, count, earlier } = view;
  if (count >= shapes.length) return shapes;
  const held = shapes.slice(0, count);
  if (earlier === null) return held;
  for (let i = count; i < shapes.length; i++) {
    const record = earlier.get(shapes[i].id);
    if (record !== undefined) held.push(record);
  }
  return held;
}

/**
 * How many new shapes the next frame of a spread mounting takes, from the
 * last frame's slice and the ms its render took, `usedMs` of the frame being
 * gone already: as many as fit in the rest of MOUNT_FRAME_MS at that pace,
 * no fewer than MOUNT_SLICE and no more than MOUNT_GROWTH times the last
 * slice.
 */
export function nextMountSlice(slice: number, spentMs: number, usedMs = 0): number {
  const budget = Math.max(MOUNT_RENDER_LEAST_MS, MOUNT_FRAME_MS - usedMs);
  return Math.min(slice * MOUNT_GROWTH, sliceWithin(slice, spentMs, budget, MOUNT_SLICE));
}

// What the canvas holds as nodes, and the open it shows.
export interface MountedShapes extends MountedView {
  loadCount: number;
}

// The view after the document changed from what `view` held to `shapes`. An open over a design of the same
// shapes (reopened, or a copy) redraws them in slices, the others keeping their nodes as they were meanwhile;
// an edit made then (the texts fitted as their slices are drawn) lets the redraw go on.
export function nextView(
  view: MountedShapes,
  shapes: readonly Shape[],
  loadCount: number,
  placed: Pick<PlacedRecords, "drawsAsBefore">,
): MountedShapes {
  const held = mountedRecords(view);
  const count = mountedCount(shapes, new Set(held.map((shape) => shape.id)));
  if (loadCount === view.loadCount && view.earlier && count >= shapes.length && view.count < shapes.length) {
    return { ...view, shapes };
  }
  // An edit while shapes mount (texts fitted) keeps the slices' pace.
  if (count < shapes.length) {
    const slice = view.count < view.shapes.length && !view.earlier ? view.slice : MOUNT_SLICE;
    return { shapes, count, slice, earlier: null, loadCount };
  }
  if (loadCount === view.loadCount) return { shapes, count, slice: count, earlier: null, loadCount };
  const earlier = new Map(held.map((shape) => [shape.id, shape]));
  const reloaded = reloadedCount(shapes, earlier, placed);
  if (reloaded >= shapes.length) return { shapes, count: reloaded, slice: reloaded, earlier: null, loadCount };
  return { shapes, count: reloaded, slice: RELOAD_SLICE, earlier, loadCount };
}

// The view one frame later; `spentMs`: how long the last frame's render took, `usedMs`: how much of this
// frame is gone.
export function grownView(view: MountedShapes, spentMs: number, usedMs = 0): MountedShapes {
  const total = view.shapes.length;
  if (!view.earlier) {
    const count = Math.min(total, view.count + nextMountSlice(view.slice, spentMs, usedMs));
    return { ...view, count, slice: count - view.count };
  }
  const slice = nextReloadSlice(view.slice, spentMs);
  const count = Math.min(total, view.count + slice);
  return { ...view, count, slice, earlier: count < total ? view.earlier : null };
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
