// One shape on the canvas: the renderer of its kind with the drawn record;
// a hidden shape or a kind without a renderer draws nothing.
import type { Shape } from "../model/shape";
import { drawnShape } from "./drawnShape";
import { shapeRenderers } from "./renderers";

export function CanvasShape({ shape }: { shape: Shape }) {
  if (shape.visible === false) return null;
  const Renderer = shapeRenderers[shape.type];
  return Renderer ? <Renderer shape={drawnShape(shape)} /> : null;
}
