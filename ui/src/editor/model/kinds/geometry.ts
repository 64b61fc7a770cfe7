// A free closed outline through a flat list of points, scaled to fill the box.
import { defineKind } from "./shapeKind";

export const geometryKind = defineKind({
  type: "geometry",
  own: { hasFill: true, hasStrokeWidth: true, points: [] },
});
