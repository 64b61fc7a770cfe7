// The node of a barcode or QR code: its picture stretched over the box, placed as an image's group is.
import { imageGroupAttrs } from "../image/imageNode";
import { HIT_STROKE_WIDTH, type DrawnShape } from "../shapeNode";

export function codeImageAttrs(shape: DrawnShape, isBackground = false) {
  return { ...imageGroupAttrs(shape, isBackground), hitStrokeWidth: HIT_STROKE_WIDTH };
}
