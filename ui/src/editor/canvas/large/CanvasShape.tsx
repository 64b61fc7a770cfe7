// One shape on the canvas: the renderer of its kind with the drawn record;
// a hidden shape or a kind without a renderer draws nothing. Memoised on
// the record, so a change of the selection or of other shapes passes by
// the thousands of shapes it does not concern, and so does a record moved
// where the canvas put its node already (see placedRecords).
import { memo, useLayoutEffect } from "react";
import type { Shape } from "../../model/shape";
import { drawnShape } from "../../shapes/drawnShape";
import type { PlacedRecords } from "./placedRecords";
import { shapeRenderers } from "../../shapes/renderers";

interface CanvasShapeProps {
  shape: Shape;
  /** What the canvas placed of its shapes: the same object for every shape of the stage. */
  placed: PlacedRecords;
}

function CanvasShapeOf({ shape, placed }: CanvasShapeProps) {
  useLayoutEffect(() => placed.placeDrawnNode(shape), [placed, shape]);
  const { id } = shape;
  useLayoutEffect(() => () => placed.forgetShape(id), [placed, id]);
  if (shape.visible === false) return null;
  const Renderer = shapeRenderers[shape.type];
  return Renderer ? <Renderer shape={drawnShape(shape)} /> : null;
}

export const CanvasShape = memo(
  CanvasShapeOf,
  (prev, next) => prev.placed === next.placed && next.placed.drawsAsBefore(prev.shape, next.shape),
);
