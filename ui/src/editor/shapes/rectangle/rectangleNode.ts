// The attributes of a rectangle's Konva Rect; also the label background.
import { innerSize, outlineStyle, placementAttrs, type DrawnShape } from "../shapeNode";

/** Rect attributes: the outline inside the box by half the stroke, pivot at the centre. */
export function rectangleNodeAttrs(shape: DrawnShape, isBackground = false) {
  const { iw, ih } = innerSize(shape);
  return {
    ...placementAttrs(shape, isBackground),
    ...outlineStyle(shape),
    width: iw,
    height: ih,
    offsetX: iw / 2,
    offsetY: ih / 2,
    cornerRadius: shape.cornerRadius ?? 0,
  };
}
