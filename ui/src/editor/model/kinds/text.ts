// A block of text; `fill` is the text colour, `stroke` the letters' outline.
import { relativeShapeSize } from "../labelMetrics";
import { defineKind } from "./shapeKind";

export const textKind = defineKind({
  type: "text",
  traits: {
    nameKeys: ["type.text", "type.texts"],
    isText: true,
    font: "always",
    describesLabel: true,
    strokeSection: false,
    refitsBox: true,
    fontFields: "textBox",
    newShape: () => ({
      width: relativeShapeSize(1.1, 5, 70),
      height: relativeShapeSize(0.15, 2, 10),
      fontSize: relativeShapeSize(0.1, 2, 10),
    }),
  },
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
