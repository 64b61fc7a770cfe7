// A rectangle filling its box, with optional rounded corners.
import { defineKind } from "./shapeKind";

export const rectangleKind = defineKind({
  type: "rectangle",
  own: { hasFill: true, hasStrokeWidth: true, cornerRadius: 0 },
});
