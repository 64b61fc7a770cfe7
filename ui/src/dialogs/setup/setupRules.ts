// The label set-up dialog's rules: the checks of a size before it is
// applied, unit conversion of the fields, the quick sizes and the preview's
// box and captions.
import type { TranslationKey } from "../../i18n";
import { MM_PER_INCH } from "../../editor/model/labelMetrics";

export type SetupUnit = "mm" | "in";

export interface SetupFields {
  width: number;
  height: number;
  margin: number;
}

export interface SetupProblem {
  key: TranslationKey;
  params?: Record<string, string | number>;
}

/** Fields in the unit as millimetres, unrounded. */
export function fieldsInMm(fields: SetupFields, unit: SetupUnit): SetupFields {
  const k = unit === "in" ? MM_PER_INCH : 1;
  return { width: fields.width * k, height: fields.height * k, margin: fields.margin * k };
}

/**
 * The first rule a size in mm breaks, or null when it may be applied. A
 * value that is not a number (an emptied field) breaks the lower bound of its
 * field: no comparison would catch it.
 */
export function checkLabelSetup({ width, height, margin }: SetupFields): SetupProblem | null {
  const below = (value: number, limit: number) => !Number.isFinite(value) || value < limit;
  if (below(width, 10)) return { key: "setup.err_width_min", params: { n: 10, m: "0.39" } };
  if (width > 200) return { key: "setup.err_width_max", params: { n: 200, m: "7.87" } };
  if (below(height, 10)) return { key: "setup.err_height_min", params: { n: 10, m: "0.39" } };
  if (height > 200) return { key: "setup.err_height_max", params: { n: 200, m: "7.87" } };
  if (below(margin, 0)) return { key: "setup.err_margin_min", params: { n: 0 } };
  if (margin > 50) return { key: "setup.err_margin_max", params: { n: 50, m: "1.97" } };
  if (margin > width / 2 || margin > height / 2) return { key: "setup.err_margin_half" };
  return null;
}

/** The fields in another unit: inches to the nearest hundredth, millimetres to the nearest whole number. */
export function convertFields(fields: SetupFields, to: SetupUnit): SetupFields {
  const convert = to === "in" ? (v: number) => Math.round((v / MM_PER_INCH) * 100) / 100 : (v: number) => Math.round(v * MM_PER_INCH);
  return { width: convert(fields.width), height: convert(fields.height), margin: convert(fields.margin) };
}

export const QUICK_SIZES: Record<SetupUnit, { widths: number[]; heights: number[] }> = {
  mm: { widths: [20, 25, 30, 40, 50, 60, 70, 80, 100], heights: [20, 30, 40, 50, 60, 70, 80, 100] },
  in: { widths: [0.5, 0.75, 1, 1.25, 1.5, 2, 2.5, 3, 4], heights: [0.5, 0.75, 1, 1.25, 1.5, 2, 2.5, 3, 4] },
};

/** A chip's text: whole mm, or the shortest decimal in inches. */
export const chipText = (preset: number, unit: SetupUnit) => (unit === "mm" ? String(Math.round(preset)) : String(preset));

/** True for the chip the field is at. */
export const isChipActive = (preset: number, value: number) => Math.abs(preset - value) < 0.01;

/** Bounds and step of a field in the unit. */
export function fieldLimits(unit: SetupUnit, field: "side" | "margin"): { min: number; max: number; step: number } {
  if (unit === "mm") return field === "side" ? { min: 10, max: 200, step: 1 } : { min: 0, max: 50, step: 1 };
  return field === "side" ? { min: 0.4, max: 7.87, step: 0.01 } : { min: 0, max: 1.97, step: 0.01 };
}

/** What a field shows: whole mm, or inches with two decimals; an emptied field stays empty. */
export const fieldText = (value: number, unit: SetupUnit) =>
  !Number.isFinite(value) ? "" : unit === "mm" ? String(Math.round(value)) : value.toFixed(2);

const PREVIEW_PX_PER_MM = 2.5;
const PREVIEW_MAX_PX = 180;

/** The preview box in px: 2.5 px per mm, the larger side at most 180. */
export function previewBox(width: number, height: number, circle: boolean, unit: SetupUnit): { width: number; height: number } {
  const k = PREVIEW_PX_PER_MM * (unit === "in" ? MM_PER_INCH : 1);
  const w = (Number.isFinite(width) ? width : 0) * k;
  const h = circle ? w : (Number.isFinite(height) ? height : 0) * k;
  const larger = Math.max(w, h);
  const shrink = larger > PREVIEW_MAX_PX ? PREVIEW_MAX_PX / larger : 1;
  return { width: w * shrink, height: h * shrink };
}

/** A preview caption: "60 mm", or inches to two decimals in shortest form and a double quote (2.36"). */
export const captionText = (value: number, unit: SetupUnit) =>
  unit === "mm" ? `${Math.round(value)} mm` : `${Number((Number.isFinite(value) ? value : 0).toFixed(2))}"`;

/**
 * True when two sizes are one label in mm and in inches. Within the label
 * limits (10 to 200 mm) no two different labels are 25.4 times apart.
 */
export function isSameLabelInOtherUnit(a: { width: number; height: number }, b: { width: number; height: number }): boolean {
  const near = (x: number, y: number) => Math.abs(x - y) <= 1e-9 * Math.max(1, Math.abs(x), Math.abs(y));
  const scaled = (k: number) => near(a.width * k, b.width) && near(a.height * k, b.height);
  return scaled(MM_PER_INCH) || scaled(1 / MM_PER_INCH);
}
