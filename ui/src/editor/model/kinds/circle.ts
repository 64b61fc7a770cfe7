// An ellipse filling its box.
import { defineKind } from "./shapeKind";

export const circleKind = defineKind({
  type: "circle",
  own: { hasFill: true, hasStrokeWidth: true },
});
