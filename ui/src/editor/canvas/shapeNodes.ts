// Finding the canvas nodes of shapes: direct children of the layer that
// carry the shape's id.
import type Konva from "konva";
import { SHAPE_NODE_NAME } from "../shapes/shapeNode";
import type { DragNodes } from "./dragSession";

/** The node of a shape, or undefined when the shape has none (hidden, or not drawn yet). */
export function findShapeNode(layer: Konva.Layer | null | undefined, id: string): Konva.Node | undefined {
  if (!layer) return undefined;
  return layer.getChildren().find((node) => node.id() === id && node.hasName(SHAPE_NODE_NAME));
}

/** The shape nodes of a layer by id, for the moves of one drag. */
export function layerDragNodes(layer: Konva.Layer): DragNodes {
  const byId = new Map<string, Konva.Node>();
  for (const node of layer.getChildren()) if (node.hasName(SHAPE_NODE_NAME)) byId.set(node.id(), node);
  return {
    position: (id) => {
      const node = byId.get(id);
      return node ? { x: node.x(), y: node.y() } : undefined;
    },
    place: (id, position) => {
      byId.get(id)?.position(position);
    },
  };
}
