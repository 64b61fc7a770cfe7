// A free closed outline through a flat list of points, scaled to fill the box.
import { defineKind } from "./shapeKind";

export const geometryKind = defineKind({
  type: "geometry",
  traits: { nameKeys: ["type.geometry", "type.geometries"] },
  own: { hasFill: true, hasStrokeWidth: true, points: [] },
});
