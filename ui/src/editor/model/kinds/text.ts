// A block of text; `fill` is the text colour, `stroke` the letters' outline.
import { defineKind } from "./shapeKind";

export const textKind = defineKind({
  type: "text",
  traits: { isText: true, font: "always", describesLabel: true, strokeSection: false },
  withFont: true,
  own: {
    hasFill: true,
    hasStrokeWidth: true,
    fill: "#000000",
    stroke: "#ffffff",
    strokeWidth: 0,
    text: "Please enter text here",
    letterSpacing: 0,
    lineHeight: 1.2,
    horizontalAlign: "left",
    verticalAlign: "top",
    wrap: "none",
  },
});
