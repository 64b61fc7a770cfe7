// An ellipse filling its box.
import { defineKind } from "./shapeKind";

export const circleKind = defineKind({
  type: "circle",
  traits: { nameKeys: ["type.circle", "type.circles"] },
  own: { hasFill: true, hasStrokeWidth: true },
});
