// The stored form of a design: a canvas scene of one stage holding one layer
// whose nodes carry the whole shape records, in stacking order. Saved as
// compact JSON in a label's content; the exported design file is the same
// tree with a few members added at the root.
//
//   {"className":"Stage","attrs":{"width":W,"height":H},
//    "children":[{"className":"Layer","attrs":{},"children":[
//      {"className":"Rect"|"Image","attrs":{...shape record...}}, ...]}]}
import { kindTrait } from "./kinds";
import type { Shape } from "./shape";

/** Ids of the canvas's own nodes; a shape carrying one of them is never saved. */
export const UNSAVED_SHAPE_IDS: readonly string[] = ["canvas-background", "grid-layer"];

export interface StageSize {
  width: number;
  height: number;
}

export interface StageShapeNode {
  className: "Image" | "Rect";
  attrs: Shape;
}

export interface StageLayer {
  className: "Layer";
  attrs: Record<string, never>;
  children: StageShapeNode[];
}

export interface StageJson {
  className: "Stage";
  attrs: StageSize;
  children: [StageLayer];
}

/** The shapes of a document that are saved: all but the canvas's own nodes. */
export function savedShapes(shapes: readonly Shape[]): Shape[] {
  return shapes.filter((shape) => !UNSAVED_SHAPE_IDS.includes(shape.id));
}

/** The stage tree of a document; the size is the label's in canvas px. */
export function buildStageJson(shapes: readonly Shape[], size: StageSize): StageJson {
  return {
    className: "Stage",
    attrs: { width: size.width, height: size.height },
    children: [
      {
        className: "Layer",
        attrs: {},
        children: savedShapes(shapes).map((shape) => ({
          className: kindTrait(shape.type, "savedAsPicture") ? "Image" : "Rect",
          attrs: { ...shape },
        })),
      },
    ],
  };
}

/** The compact JSON text stored as a label's content; members without a value are left out. */
export function stageJsonText(shapes: readonly Shape[], size: StageSize): string {
  return JSON.stringify(buildStageJson(shapes, size));
}
