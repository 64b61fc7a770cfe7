// Edits of the stacking order. A step up or down moves the listed shapes as
// a block, whatever order they are given in; a move to a place handles the
// ids in the order given, so the caller sorts them (topmost first to bring
// to the front, bottom-most first to send to the back).
import type { LayerToItem } from "../model/history";
import type { Shape } from "../model/shape";
import type { DocumentEdit, DocumentState } from "./documentEdit";

/**
 * Moves each listed shape one place up (+1) or down (-1), the one nearest
 * that end first, so that the listed shapes keep their order among
 * themselves: a listed shape stays where the place beyond it is past the
 * end or held by a listed shape that stayed. Returns the moved ids in the
 * order they moved.
 */
function stepShapes(order: Shape[], ids: readonly string[], step: 1 | -1): string[] {
  const listed = new Set(ids);
  const places = order.flatMap((shape, at) => (listed.has(shape.id) ? [at] : []));
  if (step === 1) places.reverse();
  const moved: string[] = [];
  // The first place a listed shape cannot step into.
  let stop = step === 1 ? order.length : -1;
  for (const at of places) {
    const to = at + step;
    if (to === stop) {
      stop = at;
      continue;
    }
    moved.push(order[at].id);
    [order[at], order[to]] = [order[to], order[at]];
  }
  return moved;
}

/** Moves the listed shapes one place up as a block; those already on top stay. */
export function moveShapesUpLayerEdit(doc: DocumentState, ids: readonly string[]): DocumentEdit {
  const shapes = [...doc.shapes];
  const moved = stepShapes(shapes, ids, 1);
  return { patch: { shapes }, entry: { command: "layerUp", data: moved } };
}

/** Moves the listed shapes one place down as a block; those already at the bottom stay. */
export function moveShapesDownLayerEdit(doc: DocumentState, ids: readonly string[]): DocumentEdit {
  const shapes = [...doc.shapes];
  const moved = stepShapes(shapes, ids, -1);
  return { patch: { shapes }, entry: { command: "layerDown", data: moved } };
}

/** Puts each listed shape in turn at the target place; null when the target is outside the order. */
export function moveShapesToLayerEdit(doc: DocumentState, ids: readonly string[], target: number): DocumentEdit | null {
  if (!Number.isInteger(target) || target < 0 || target > doc.shapes.length - 1) return null;
  const positionOf = (order: readonly Shape[], id: string) => order.findIndex((shape) => shape.id === id);
  const items: LayerToItem[] = ids.map((id) => ({ id, from: positionOf(doc.shapes, id), to: target }));
  const shapes = [...doc.shapes];
  for (const id of ids) {
    const at = positionOf(shapes, id);
    if (at < 0) continue;
    const [shape] = shapes.splice(at, 1);
    shapes.splice(target, 0, shape);
  }
  return { patch: { shapes }, entry: { command: "layerTo", data: items } };
}

/**
 * Takes a move to a place back: the moved shapes return to the places they
 * held before it, the others keep their order. Moving them back one by one
 * would not restore the order when an earlier move shifted a later shape.
 */
export function restoreLayerPositionsEdit(doc: DocumentState, items: readonly LayerToItem[]): DocumentEdit {
  // Each moved id once, with the place it held before the move.
  const formerPlace = new Map<string, number>();
  for (const item of items) if (item.from >= 0 && !formerPlace.has(item.id)) formerPlace.set(item.id, item.from);
  const shapes = doc.shapes.filter((shape) => !formerPlace.has(shape.id));
  const returning = [...formerPlace].sort((a, b) => a[1] - b[1]);
  for (const [id, from] of returning) {
    const moving = doc.shapes.filter((shape) => shape.id === id);
    shapes.splice(Math.min(from, shapes.length), 0, ...moving);
  }
  return { patch: { shapes } };
}
