// Shapes whose nodes the canvas put in place itself. On a large design a
// change that moves shapes has their nodes placed at once, and React takes
// the moved records over afterwards. React's binding to Konva still holds
// the earlier place as the node's then, and sets a place only when it
// differs from that one. So, for such a shape:
// - the very record last drawn needs no render (a node placed for a later
//   record waits for it), nor does one that differs from it in its place
//   alone while the node stands at that place already;
// - any other record is drawn, and its node put where the record says once
//   the commit is done (see takeDrawnAfterPlacing), whatever the binding
//   made of it.
import type Konva from "konva";
import type { Shape } from "../model/shape";

// The shapes whose nodes were put in place by the canvas since React last drew them, with their nodes.
const placedNodes = new Map<string, Konva.Node>();
// Records of those shapes drawn since the last look.
const drawnAfterPlacing: Shape[] = [];

/** Whether two records of a shape differ in nothing but `x` and `y`. */
export function sameExceptPlace(before: Shape, after: Shape): boolean {
  for (const key in after) {
    if (key !== "x" && key !== "y" && after[key] !== before[key]) return false;
  }
  for (const key in before) {
    if (key !== "x" && key !== "y" && !(key in after)) return false;
  }
  return true;
}

/** The canvas put the shape's node at a place of its own: React's binding may hold another. */
export function notePlacedNode(id: string, node: Konva.Node): void {
  placedNodes.set(id, node);
}

/**
 * Whether a canvas shape last drawn from `prev` needs no render for `next`:
 * the same record (a node placed for a later one waits for it, see
 * placeNodesAtRecords), or one that differs in its place at most while the
 * node stands at the place of `next` (for a shape the canvas did not place,
 * where `prev` put it).
 */
export function drawsAsBefore(prev: Shape, next: Shape): boolean {
  if (prev === next) return true;
  if (!sameExceptPlace(prev, next)) return false;
  const node = placedNodes.get(next.id);
  if (!node) return prev.x === next.x && prev.y === next.y;
  const { x, y } = node.attrs as { x?: number; y?: number };
  return x === next.x && y === next.y;
}

/** A canvas shape was drawn from `record` (called once its commit is done). */
export function noteDrawn(record: Shape): void {
  if (placedNodes.has(record.id)) drawnAfterPlacing.push(record);
}

/** The shapes whose nodes the canvas placed and React has not drawn since, with their nodes. */
export function placedNodesNotDrawn(): ReadonlyMap<string, Konva.Node> {
  return placedNodes;
}

/** A canvas shape is gone: its node with it. */
export function forgetShape(id: string): void {
  placedNodes.delete(id);
}

/**
 * The records drawn since the last call for shapes whose nodes the canvas
 * placed, with the nodes: once the nodes stand where these say, React's
 * binding and the nodes agree again.
 */
export function takeDrawnAfterPlacing(): { record: Shape; node: Konva.Node }[] {
  if (drawnAfterPlacing.length === 0) return [];
  const drawn: { record: Shape; node: Konva.Node }[] = [];
  for (const record of drawnAfterPlacing.splice(0)) {
    const node = placedNodes.get(record.id);
    if (!node) continue;
    placedNodes.delete(record.id);
    drawn.push({ record, node });
  }
  return drawn;
}
