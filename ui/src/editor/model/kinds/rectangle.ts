// A rectangle filling its box, with optional rounded corners.
import { defineKind } from "./shapeKind";

export const rectangleKind = defineKind({
  type: "rectangle",
  traits: { nameKeys: ["type.rectangle", "type.rectangles"], ownSection: { id: "corner", onlyOne: false } },
  own: { hasFill: true, hasStrokeWidth: true, cornerRadius: 0 },
});
