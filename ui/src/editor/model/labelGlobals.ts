// The label globals: plain properties of the page's window that describe
// the open label. The page frame fills them at start-up and the file dialogs
// change them; this module is the one typed way to read them, with the
// values that stand in when a global is absent, empty or zero. The window
// itself is reached through the platform's page globals.
import { labelGlobals } from "../../platform/pageGlobals";

/** Canvas pixels per millimetre: 96 per inch. */
export const DEFAULT_PIXELS_PER_MM = 3.779528;
export const DEFAULT_LABEL_WIDTH_MM = 60;
export const DEFAULT_LABEL_HEIGHT_MM = 30;
export const DEFAULT_LABEL_MARGIN_MM = 0;
/** Width and height in mm that stand in when the globals hold no size. */
export const FALLBACK_SIZE_MM = 50;

export type LabelType = "rectangle" | "circle";

export type { LabelDefaults, LabelGlobals } from "../../platform/pageGlobals";
export { labelGlobals } from "../../platform/pageGlobals";

/** A global read as a number; 0, no number or a non-finite one gives the fallback. */
export function globalNumber(value: unknown, fallback: number): number {
  let number: number;
  try {
    number = Number(value);
  } catch {
    return fallback;
  }
  return Number.isFinite(number) && number !== 0 ? number : fallback;
}

/** Label width in mm. */
export function labelWidthMm(): number {
  return globalNumber(labelGlobals().labelWidth, DEFAULT_LABEL_WIDTH_MM);
}

/** Label height in mm. */
export function labelHeightMm(): number {
  return globalNumber(labelGlobals().labelHeight, DEFAULT_LABEL_HEIGHT_MM);
}

/** Label margin in mm. */
export function labelMarginMm(): number {
  return globalNumber(labelGlobals().labelMargin, DEFAULT_LABEL_MARGIN_MM);
}

/** Canvas pixels per mm. */
export function pixelsPerMm(): number {
  return globalNumber(labelGlobals().pixelsPerMm, DEFAULT_PIXELS_PER_MM);
}

/** The label's shape as the global says it, "rectangle" when it is not set or empty. */
export function labelTypeGlobal(): string {
  const type = labelGlobals().labelType;
  return typeof type === "string" && type !== "" ? type : "rectangle";
}
