// The node of a barcode or QR code: its picture stretched over the box.
import { HIT_STROKE_WIDTH, placementAttrs, type DrawnShape } from "../shapeNode";

export function codeImageAttrs(shape: DrawnShape, isBackground = false) {
  return {
    ...placementAttrs(shape, isBackground),
    width: shape.width,
    height: shape.height,
    offsetX: shape.width / 2,
    offsetY: shape.height / 2,
    hitStrokeWidth: HIT_STROKE_WIDTH,
  };
}
