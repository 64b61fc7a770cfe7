// The attributes of a free geometry's closed Konva Line: its points stretched
// so that their bounding box fills the inner box.
import { fitPointsToBox } from "../points";
import { innerSize, outlineStyle, placementAttrs, type DrawnShape } from "../shapeNode";

/** Closed-line attributes for a geometry record. */
export function geometryNodeAttrs(shape: DrawnShape) {
  const { iw, ih } = innerSize(shape);
  const points = Array.isArray(shape.points) ? shape.points : [];
  return {
    ...placementAttrs(shape),
    ...outlineStyle(shape),
    points: fitPointsToBox(points, iw, ih),
    closed: true,
    width: iw,
    height: ih,
    offsetX: iw / 2,
    offsetY: ih / 2,
  };
}
