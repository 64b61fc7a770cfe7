// Text along an ellipse filling the box ("circle") or a sine wave across it ("wave").
import { relativeShapeSize } from "../labelMetrics";
import { defineKind } from "./shapeKind";

export const pathTextKind = defineKind({
  type: "path-text",
  traits: {
    nameKeys: ["type.path_text", "type.path_texts"],
    isText: true,
    font: "always",
    strokeSection: false,
    fontFields: "pathText",
    ownSection: { id: "pathText", onlyOne: false },
    newShape: () => {
      const side = relativeShapeSize(0.7, 5, 50);
      return { width: side, height: side, fontSize: relativeShapeSize(0.1, 2, 10) };
    },
  },
  withFont: true,
  own: {
    hasFill: true,
    hasStrokeWidth: true,
    fill: "#000000",
    stroke: "#ffffff",
    strokeWidth: 0,
    text: "Double click to edit",
    pathStyle: "circle",
    pathStyleWaveCycles: 3,
    pathOffset: 0,
    letterSpacing: 0,
    horizontalAlign: "center",
  },
});
