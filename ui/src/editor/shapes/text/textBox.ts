// Measuring a text shape's laid-out text and fitting its box to it.
import Konva from "konva";
import { textKind } from "../../model/kinds/text";
import type { Shape } from "../../model/shape";
import type { DrawnShape } from "../shapeNode";
import { fittedBox, type FitMode, type FittedBox, type Size } from "./textFit";
import { applyTextTransform, fontStyleOf, textDecorationOf } from "./textStyle";

const MIN_SIDE = 2.01;

export type { FitMode, FittedBox, Size } from "./textFit";

/** The attributes Konva lays the text out with, the box width only when the text wraps. */
export function textLayoutAttrs(shape: DrawnShape, text: unknown = shape.text) {
  const wrap = shape.wrap ?? "none";
  return {
    text: applyTextTransform(text, shape.textTransform),
    fontSize: shape.fontSize,
    fontFamily: shape.fontFamily,
    fontStyle: fontStyleOf(shape),
    letterSpacing: shape.letterSpacing,
    lineHeight: shape.lineHeight,
    align: shape.horizontalAlign,
    verticalAlign: shape.verticalAlign,
    wrap,
    textDecoration: textDecorationOf(shape),
    ellipsis: false,
    ...(wrap === "none" ? {} : { width: Math.max(MIN_SIDE, shape.width - (shape.strokeWidth ?? 0)) }),
  };
}

/** The size the text takes when laid out as the shape lays it out, each side at least 2.01. */
export function measureTextBox(shape: DrawnShape, text: unknown = shape.text ?? ""): Size {
  const probe = new Konva.Text(textLayoutAttrs(shape, text));
  try {
    const rect = probe.getClientRect({ skipTransform: true, skipShadow: true, skipStroke: true });
    return { width: Math.max(MIN_SIDE, rect.width), height: Math.max(MIN_SIDE, rect.height) };
  } finally {
    probe.destroy();
  }
}

/** The fitted box of a text shape record (missing fields taken from the text defaults), or null. */
export function fitTextBox(shape: Shape, mode: FitMode): FittedBox | null {
  const drawn = { ...textKind.defaults, ...shape } as DrawnShape;
  return fittedBox(drawn, measureTextBox(drawn), mode);
}
