// The attributes of a circle's Konva Ellipse; also the round label background.
import { innerSize, outlineStyle, placementAttrs, type DrawnShape } from "../shapeNode";

/** Ellipse attributes: radii of the inner box, drawn about its position so no offset. */
export function circleNodeAttrs(shape: DrawnShape, isBackground = false) {
  const { iw, ih } = innerSize(shape);
  return {
    ...placementAttrs(shape, isBackground),
    ...outlineStyle(shape),
    radiusX: iw / 2,
    radiusY: ih / 2,
    width: iw,
    height: ih,
    offsetX: 0,
    offsetY: 0,
  };
}
