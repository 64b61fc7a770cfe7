// Finding the canvas nodes of shapes: direct children of the layer that
// carry the shape's id.
import type Konva from "konva";
import { SHAPE_NODE_NAME } from "../shapes/shapeNode";
import type { DragNodes } from "./dragSession";

/** The shape nodes of a layer by id, gathered in one pass, for callers that look up many. */
export function shapeNodesById(layer: Konva.Layer): Map<string, Konva.Node> {
  const byId = new Map<string, Konva.Node>();
  for (const node of layer.getChildren()) {
    if (node.hasName(SHAPE_NODE_NAME) && !byId.has(node.id())) byId.set(node.id(), node);
  }
  return byId;
}

/** The shape nodes of a layer by id, for the moves of one drag; gathered at the first look-up. */
export function layerDragNodes(layer: Konva.Layer): DragNodes {
  let byId: Map<string, Konva.Node> | null = null;
  const nodeOf = (id: string) => (byId ??= shapeNodesById(layer)).get(id);
  return {
    position: (id) => {
      const node = nodeOf(id);
      return node ? { x: node.x(), y: node.y() } : undefined;
    },
    place: (id, position) => {
      nodeOf(id)?.position(position);
    },
  };
}
