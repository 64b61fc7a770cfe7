// Shapes whose nodes the canvas put in place itself. On a large design a
// change that moves shapes has their nodes placed at once, and React takes
// the moved records over afterwards. React's binding to Konva still holds
// the earlier place as the node's then, and sets a place only when it
// differs from that one. So, for such a shape:
// - the very record last drawn needs no render (a node placed for a later
//   record waits for it), nor does one that differs from it in its place
//   alone while the node stands at that place already, or while React holds
//   only records handed to it before the node was placed (a render of the
//   canvas meanwhile, whose memo compares with the record last rendered);
// - any other record is drawn, and its node put where the record says once
//   the commit is done (see placeDrawnNode), whatever the binding made of it.
import type Konva from "konva";
import { isMovedFrom } from "../../model/movedRecords";
import type { Shape } from "../../model/shape";

// Whether the node stands where the record says.
function standsAt(node: Konva.Node, record: Shape): boolean {
  const { x, y } = node.attrs as { x?: number; y?: number };
  return x === record.x && y === record.y;
}

// Puts a node where its record says, through its setters, so the pictures and the handles hear of it.
function placeAtRecord(node: Konva.Node, record: Shape) {
  if (node.getLayer() && !standsAt(node, record)) node.position({ x: record.x, y: record.y });
}

/** Whether two records of a shape differ in nothing but `x` and `y`. */
export function sameExceptPlace(before: Shape, after: Shape): boolean {
  if (isMovedFrom(after, before)) return true;
  for (const key in after) {
    if (key !== "x" && key !== "y" && after[key] !== before[key]) return false;
  }
  for (const key in before) {
    if (key !== "x" && key !== "y" && !(key in after)) return false;
  }
  return true;
}

/** What the canvas placed of one stage's shapes, made by the stage's drawn records (useDrawnShapes). */
export interface PlacedRecords {
  /** The canvas put the shape's node at a place of its own: React's binding may hold another. */
  notePlacedNode(id: string, node: Konva.Node): void;
  /**
   * Whether a canvas shape last drawn from `prev` needs no render for `next`:
   * the same record (a node placed for a later one waits for it, see
   * placeNodesAtRecords), or one that differs in its place at most while the
   * node stands at the place of `next` (for a shape the canvas did not place,
   * where `prev` put it).
   */
  drawsAsBefore(prev: Shape, next: Shape): boolean;
  /**
   * A canvas shape was drawn from `record` (called once its commit is done):
   * a node the canvas placed goes where the record says, and React's binding
   * and the node agree again.
   */
  placeDrawnNode(record: Shape): void;
  /**
   * After React was handed the document's records in full: a node the canvas
   * placed for a record React has not drawn stands where the record React
   * holds says. The document may have gone back to the very record React
   * drew last, which React leaves as it is.
   */
  placeNodesAtRecords(records: readonly Shape[]): void;
  /** A canvas shape is gone: its node with it. */
  forgetShape(id: string): void;
  /** React was handed the document's records as they are now. */
  noteHanded(): void;
}

export function newPlacedRecords(): PlacedRecords {
  // The shapes whose nodes were put in place by the canvas since React last drew them, with their nodes and
  // the number of the handing of records to React they were placed after.
  const placedNodes = new Map<string, { node: Konva.Node; handing: number }>();
  let handing = 0;
  return {
    notePlacedNode: (id, node) => void placedNodes.set(id, { node, handing }),
    drawsAsBefore: (prev, next) => {
      if (prev === next) return true;
      if (!sameExceptPlace(prev, next)) return false;
      const placed = placedNodes.get(next.id);
      if (!placed) return prev.x === next.x && prev.y === next.y;
      // A record handed before the node was placed is an earlier one: the node waits for the later record.
      return standsAt(placed.node, next) || placed.handing === handing;
    },
    placeDrawnNode: (record) => {
      const placed = placedNodes.get(record.id);
      if (!placed) return;
      placedNodes.delete(record.id);
      placeAtRecord(placed.node, record);
    },
    placeNodesAtRecords: (records) => {
      if (placedNodes.size === 0) return;
      for (const record of records) {
        const placed = placedNodes.get(record.id);
        if (placed) placeAtRecord(placed.node, record);
      }
    },
    forgetShape: (id) => void placedNodes.delete(id),
    noteHanded: () => void handing++,
  };
}
