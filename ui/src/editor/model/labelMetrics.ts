// The open label's size and margin in pixels, millimetres or inches, and
// default lengths of new shapes relative to the label. Every call reads the
// label globals again, so a new label size is seen by the next call.
import { labelHeightMm, labelMarginMm, labelTypeGlobal, labelWidthMm, pixelsPerMm } from "./labelGlobals";

export const MM_PER_INCH = 25.4;

export type LengthUnit = "px" | "mm" | "in";

/** The label's size in one unit, and the canvas pixels per that unit. */
export interface LabelSize {
  width: number;
  height: number;
  scale: number;
}

/** The label's size in the unit; undefined for a unit that is none of the three. */
export function getLabelSize(unit: string = "px"): LabelSize | undefined {
  const widthMm = labelWidthMm();
  const heightMm = labelHeightMm();
  const perMm = pixelsPerMm();
  switch (unit) {
    case "px":
      return { width: widthMm * perMm, height: heightMm * perMm, scale: 1 };
    case "mm":
      return { width: widthMm, height: heightMm, scale: perMm };
    case "in":
      return { width: widthMm / MM_PER_INCH, height: heightMm / MM_PER_INCH, scale: perMm * MM_PER_INCH };
    default:
      return undefined;
  }
}

/** The label margin in the unit; undefined for a unit that is none of the three. */
export function getLabelMargin(unit: string = "px"): number | undefined {
  const marginMm = labelMarginMm();
  switch (unit) {
    case "px":
      return marginMm * pixelsPerMm();
    case "mm":
      return marginMm;
    case "in":
      return marginMm / MM_PER_INCH;
    default:
      return undefined;
  }
}

/** The label's shape: the global, "rectangle" when it is not set. */
export function getLabelType(): string {
  return labelTypeGlobal();
}

/**
 * A default length for a new shape: the fraction of the label's shorter side
 * in px, rounded to a multiple of step (halves up), at least minimum. A
 * fraction of 0 gives 1.
 */
export function relativeShapeSize(fraction: number, step: number, minimum: number): number {
  if (fraction === 0) return 1;
  const size = getLabelSize("px")!;
  const shorter = Math.min(size.width, size.height);
  return Math.max(minimum, Math.round((shorter * fraction) / step) * step);
}

/** A length in mm in the ruler unit: inches for "in", else mm. */
export function inRulerUnit(mm: number, unit: string): number {
  return unit === "in" ? mm / MM_PER_INCH : mm;
}

/** A length as the page shows it: to the nearest hundredth, trailing zeros dropped; 0 when it is no number. */
export function lengthText(value: number): string {
  if (!Number.isFinite(value)) return "0";
  const rounded = Math.round(value * 100) / 100;
  return String(Object.is(rounded, -0) ? 0 : rounded);
}

/** The name of an unnamed label: type, "_", width, "x", height (mm) as the page shows them, as rectangle_60x30. */
export function shapeSizeName(labelType: string, widthMm: number, heightMm: number): string {
  return `${labelType}_${lengthText(widthMm)}x${lengthText(heightMm)}`;
}
