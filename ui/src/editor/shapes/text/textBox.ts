// Measuring a text shape's laid-out text and fitting its box to it.
import Konva from "konva";
import { textKind } from "../../model/kinds/text";
import type { Shape } from "../../model/shape";
import type { DrawnShape } from "../shapeNode";
import { fittedBox, type FitMode, type FittedBox, type Size } from "./textFit";
import { applyTextTransform, fontStyleOf, textDecorationOf } from "./textStyle";
import { fontFacesState } from "./fontLoading";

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

/**
 * The height Konva needs to keep every one of the lines: its layout adds the
 * line height once per line and drops a line that ends past the box, so the
 * box must hold that running sum, which can exceed lines × size × factor by
 * a rounding step (3 × 38 × 1.2 is 136.79999999999998, the sum 136.8).
 */
export function linesHeight(lineCount: number, fontSize: number, lineHeight: number): number {
  const lineHeightPx = lineHeight * fontSize;
  let height = 0;
  for (let line = 0; line < lineCount; line++) height += lineHeightPx;
  return height;
}

// Sizes measured while the font faces stayed as `fonts` says, by the layout's attributes: a paste of
// thousands of texts measures each of its layouts once, not each copy.
const MEASURES_KEPT = 10000;
let measured: { fonts: string; sizes: Map<string, Size> } = { fonts: "", sizes: new Map() };

/** The size the text takes when laid out as the shape lays it out, each side at least 2.01. */
export function measureTextBox(shape: DrawnShape, text: unknown = shape.text ?? ""): Size {
  const attrs = textLayoutAttrs(shape, text);
  const fonts = fontFacesState();
  if (measured.fonts !== fonts || measured.sizes.size >= MEASURES_KEPT) measured = { fonts, sizes: new Map() };
  const key = JSON.stringify(attrs);
  const known = measured.sizes.get(key);
  if (known) return { ...known };
  const probe = new Konva.Text(attrs);
  try {
    const rect = probe.getClientRect({ skipTransform: true, skipShadow: true, skipStroke: true });
    const lineCount = (probe as unknown as { textArr: unknown[] }).textArr.length;
    const height = Math.max(rect.height, linesHeight(lineCount, probe.fontSize(), probe.lineHeight()));
    const size = { width: Math.max(MIN_SIDE, rect.width), height: Math.max(MIN_SIDE, height) };
    measured.sizes.set(key, size);
    return { ...size };
  } finally {
    probe.destroy();
  }
}

/** The fitted box of a text shape record (missing fields taken from the text defaults), or null. */
export function fitTextBox(shape: Shape, mode: FitMode): FittedBox | null {
  const drawn = { ...textKind.defaults, ...shape } as DrawnShape;
  return fittedBox(drawn, measureTextBox(drawn), mode);
}
