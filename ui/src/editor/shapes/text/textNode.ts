// The attributes of a text shape's Konva Text: the box, its pivot at the
// centre, the glyphs' fill and outline, and the text laid out in the box.
import { dashOf, HIT_STROKE_WIDTH, placementAttrs, type DrawnShape } from "../shapeNode";
import { textLayoutAttrs } from "./textBox";

export function textNodeAttrs(shape: DrawnShape, isBackground = false) {
  return {
    ...placementAttrs(shape, isBackground),
    ...textLayoutAttrs(shape),
    width: shape.width,
    height: shape.height,
    offsetX: shape.width / 2,
    offsetY: shape.height / 2,
    fill: shape.fill,
    stroke: shape.stroke,
    strokeWidth: shape.strokeWidth,
    dash: dashOf(shape),
    hitStrokeWidth: HIT_STROKE_WIDTH,
  };
}
