// The attributes of a regular polygon's closed Konva Line, stretched so that
// the polygon touches all four sides of the inner box.
import { fitPointsToBox, regularPolygonPoints } from "../points";
import { innerSize, outlineStyle, placementAttrs, type DrawnShape } from "../shapeNode";

/** Closed-line attributes for a polygon record. */
export function polygonNodeAttrs(shape: DrawnShape) {
  const { iw, ih } = innerSize(shape);
  return {
    ...placementAttrs(shape),
    ...outlineStyle(shape),
    points: fitPointsToBox(regularPolygonPoints(shape.sides ?? 5, 100, 100), iw, ih),
    closed: true,
    width: iw,
    height: ih,
    offsetX: iw / 2,
    offsetY: ih / 2,
  };
}
