// Finding the canvas nodes of shapes: direct children of the layer that
// carry the shape's id.
import type Konva from "konva";
import { isShapeType } from "../../model/kinds";
import type { Shape } from "../../model/shape";
import { drawnShape } from "../../shapes/drawnShape";
import { clearNodeCache } from "../../shapes/konvaInternals";
import type { PlacedRecords } from "./placedRecords";
import { isShapeNode } from "../../shapes/shapeNode";
import type { DragNodes } from "../pointer/dragSession";
import { FRAMED_NODES_PLACED, shiftFrame } from "../handles/frameUpdates";
import type { Point } from "../geometry";
import { carriedNodes } from "./carriedNodes";
import { placeOf } from "./nodePlace";
import { notePlaced } from "./shapePictures";
import { sameShift } from "./slicePlan";

/** The shape nodes of a layer by id, gathered in one pass, for callers that look up many. */
export function shapeNodesById(layer: Konva.Layer): Map<string, Konva.Node> {
  const byId = new Map<string, Konva.Node>();
  for (const node of layer.getChildren()) {
    if (isShapeNode(node) && !byId.has(node.id())) byId.set(node.id(), node);
  }
  return byId;
}

// Forgets the absolute transforms of a node and of everything inside it, as a move of it does.
function forgetAbsoluteTransforms(node: Konva.Node) {
  clearNodeCache(node, "absoluteTransform");
  const children = (node as Konva.Container).children;
  if (children) for (const child of children) forgetAbsoluteTransforms(child);
}

/**
 * Puts a node at a place the way its setters do, without their change
 * events: Konva fires three for every node moved, and with thousands of
 * shapes dragged they were nearly all of a pointer move's work. The drag
 * tells the handles once, when all of a step's nodes are placed.
 */
function placeQuietly(node: Konva.Node, position: Point) {
  const { x, y } = placeOf(node);
  if (x === position.x && y === position.y) return;
  node.attrs.x = position.x;
  node.attrs.y = position.y;
  clearNodeCache(node, "transform");
  forgetAbsoluteTransforms(node);
  notePlaced(node, position.x - x, position.y - y);
}

/**
 * Whether the layer holds a node for every record it draws (a shown one of
 * a known kind), standing where the record says, and no other shape node.
 */
export function nodesStandAtRecords(layer: Konva.Layer, records: readonly Shape[]): boolean {
  const byId = shapeNodesById(layer);
  const drawn = new Set<string>();
  for (const record of records) {
    if (record.visible === false || !isShapeType(record.type)) continue;
    const node = byId.get(record.id);
    if (!node) return false;
    const at = placeOf(node);
    // A record with its place has it drawn as it is: no drawn record is made for each of thousands.
    const { x, y } = record.x !== undefined && record.y !== undefined ? record : drawnShape(record);
    if (at.x !== x || at.y !== y) return false;
    drawn.add(record.id);
  }
  return drawn.size === byId.size;
}

/** The shape nodes of a layer by id, for the moves of one drag; gathered at the first look-up. */
export function layerDragNodes(layer: Konva.Layer): DragNodes {
  let byId: Map<string, Konva.Node> | null = null;
  let lastPlaced: Konva.Node | null = null;
  const nodeOf = (id: string) => (byId ??= shapeNodesById(layer)).get(id);
  const carrying = carriedNodes(layer, nodeOf, placeQuietly);
  return {
    position: (id) => {
      carrying.placeOwed();
      const node = nodeOf(id);
      return node ? placeOf(node) : undefined;
    },
    place: (id, position) => {
      const node = nodeOf(id);
      if (!node) return;
      placeQuietly(node, position);
      lastPlaced = node;
    },
    carry: (records, offset) => carrying.carry(records, offset),
    settle: () => {
      if (!lastPlaced) return;
      // The handles frame their nodes again where the step put them.
      layer.fire(FRAMED_NODES_PLACED);
      lastPlaced.getLayer()?.batchDraw();
      lastPlaced = null;
    },
  };
}

// The transform handles, a child of the layer above the shapes: a search of the layer would visit every node.
function handlesOf(layer: Konva.Layer): Konva.Transformer | undefined {
  const children = layer.getChildren();
  for (let i = children.length - 1; i >= 0; i--) {
    if (children[i].getClassName() === "Transformer") return children[i] as Konva.Transformer;
  }
  return undefined;
}

/**
 * Puts the shape nodes of the moves at their new centres without their
 * change events, has the handles frame them again (moved with them when
 * every framed node moved by one offset) and the layer drawn.
 */
export function placeNodesQuietly(
  layer: Konva.Layer,
  moves: readonly { id: string; x: number; y: number }[],
  placed: Pick<PlacedRecords, "notePlacedNode">,
): void {
  if (moves.length === 0) return;
  // The node of each move found, and whether any stands elsewhere than its move says.
  const found: Konva.Node[] = [];
  const foundMoves: { x: number; y: number }[] = [];
  let moved = false;
  const take = (node: Konva.Node, move: { id: string; x: number; y: number }) => {
    placed.notePlacedNode(move.id, node);
    found.push(node);
    foundMoves.push(move);
    const at = placeOf(node);
    if (at.x !== move.x || at.y !== move.y) moved = true;
  };
  // The moves come in stacking order, as the shape nodes stand: one walk finds them all, unless a moved
  // shape has no node (a hidden one); the rest are then looked up by id.
  let next = 0;
  for (const child of layer.getChildren()) {
    if (next === moves.length) break;
    if ((child.attrs as { id?: string }).id === moves[next].id && isShapeNode(child)) take(child, moves[next++]);
  }
  if (next < moves.length) {
    const byId = shapeNodesById(layer);
    for (const move of moves.slice(next)) {
      const node = byId.get(move.id);
      if (node) take(node, move);
    }
  }
  // Nodes already where the records say (a drag's drop): the handles and the layer are as they should be.
  if (!moved) return;
  const transformer = handlesOf(layer);
  const framed = transformer?.nodes() ?? [];
  // The offsets are wanted only to tell whether the framed nodes moved as one.
  const offsets = new Map<Konva.Node, Point>();
  for (let i = 0; i < found.length; i++) {
    if (framed.length > 0) {
      const at = placeOf(found[i]);
      offsets.set(found[i], { x: foundMoves[i].x - at.x, y: foundMoves[i].y - at.y });
    }
    placeQuietly(found[i], foundMoves[i]);
  }
  const offset = framed.length > 0 ? offsets.get(framed[0]) : undefined;
  const rigid = offset && framed.every((node) => {
    const own = offsets.get(node);
    return own !== undefined && sameShift(own, offset);
  });
  if (transformer && offset && rigid) shiftFrame(transformer, offset.x, offset.y);
  else layer.fire(FRAMED_NODES_PLACED);
  layer.batchDraw();
}
