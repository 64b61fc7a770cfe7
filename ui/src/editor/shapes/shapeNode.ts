// What every renderer of the canvas shares: the record it draws (the shape
// over its kind's defaults), the renderer's properties and the attributes
// that place one top-level node at the shape's centre.
import type Konva from "konva";
import type { BaseShapeFields, KindFields, Shape } from "../model/shape";

/** A shape record laid over the defaults of its kind, so every field of the kind is present. */
export type DrawnShape = Shape & BaseShapeFields & Partial<KindFields>;

/** What the stage hands to every renderer. */
export interface RendererProps {
  shape: DrawnShape;
  /** True when the renderer draws the label background. */
  isBackground?: boolean;
}

/** Konva name of every top-level shape node, so the canvas finds shape nodes among its other children. */
export const SHAPE_NODE_NAME = "canvas-shape";

/**
 * Whether a node is a top-level shape node. Asked of every child of the
 * layer at every draw of a large design: a node named exactly so answers
 * without Konva splitting its name into a list.
 */
export function isShapeNode(node: Konva.Node): boolean {
  return node.getAttr("name") === SHAPE_NODE_NAME || node.hasName(SHAPE_NODE_NAME);
}

/** Pick width of outlines in label px: an outline is picked within 5 px of it. */
export const HIT_STROKE_WIDTH = 10;

/**
 * Node attributes every top-level shape node has: identity, centre, turn,
 * opacity, dragging. Locked shapes and the label background stay put.
 */
export function placementAttrs(shape: DrawnShape, isBackground = false) {
  return {
    id: shape.id,
    name: isBackground ? undefined : SHAPE_NODE_NAME,
    x: shape.x,
    y: shape.y,
    rotation: shape.rotation,
    opacity: shape.opacity,
    draggable: !shape.locked && !isBackground,
  };
}

/** The dash of an outline: the record's pattern when dashing is on, none otherwise. */
export function dashOf(shape: DrawnShape): number[] | undefined {
  return shape.hasStrokeDash ? shape.strokeDash : undefined;
}

/** The outline's box: the shape's box less the stroke, which is centred on the outline. */
export function innerSize(shape: DrawnShape): { iw: number; ih: number } {
  return {
    iw: Math.max(0, shape.width - shape.strokeWidth),
    ih: Math.max(0, shape.height - shape.strokeWidth),
  };
}

/** Stroke, fill and dash of the filled outline kinds. */
export function outlineStyle(shape: DrawnShape) {
  return {
    fill: shape.fill,
    stroke: shape.stroke,
    strokeWidth: shape.strokeWidth,
    dash: dashOf(shape),
    hitStrokeWidth: HIT_STROKE_WIDTH,
  };
}
