// A regular polygon, first vertex at the top, stretched to fill its box.
import { defineKind } from "./shapeKind";

export const polygonKind = defineKind({
  type: "polygon",
  traits: { nameKeys: ["type.polygon", "type.polygons"], ownSection: { id: "polygon", onlyOne: false } },
  own: { hasFill: true, hasStrokeWidth: true, sides: 5 },
});
