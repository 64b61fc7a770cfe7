// A straight line, drawn horizontally through the centre of its box before
// rotation; `width` is its length and its height plays no part.
import { defineKind } from "./shapeKind";

export const lineKind = defineKind({
  type: "line",
  traits: { nameKeys: ["type.line", "type.lines"], flat: true, strokeEnds: true },
  own: {
    hasFill: false,
    hasStrokeWidth: true,
    lineCap: "square",
    hasArrow: false,
    arrowSize: 5,
  },
  // The box height of a line is never taken from outside: it would only
  // change the hit area, not the line.
  refusedFields: ["height"],
});
