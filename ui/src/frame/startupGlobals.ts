// The label globals at start-up: which label the page opens with, from the
// globals the page already carries, the saved label settings or the
// defaults a host page hands over, and the built-in 60 x 30 mm rectangle.
import {
  DEFAULT_LABEL_HEIGHT_MM,
  DEFAULT_LABEL_MARGIN_MM,
  DEFAULT_LABEL_WIDTH_MM,
  DEFAULT_PIXELS_PER_MM,
  globalNumber,
  labelGlobals,
  type LabelGlobals,
} from "../editor/model/labelGlobals";
import { shapeSizeName } from "../editor/model/labelMetrics";
import { loadLabelSettings, type LabelSettings } from "../editor/model/labelSettings";

export const NEW_DESIGN_NAME = "New Design";


// The globals start-up reads and writes.
const STARTUP_GLOBAL_NAMES = [
  "designId",
  "designKey",
  "labelName",
  "labelWidth",
  "labelHeight",
  "labelMargin",
  "labelType",
  "rulerUnit",
  "isNewDesign",
  "pixelsPerMm",
  "labelContent",
  "__labelDefaults",
] as const satisfies readonly (keyof LabelGlobals)[];

// A copy of the start-up globals alone (never of the whole window).
function pickStartupGlobals(globals: LabelGlobals): LabelGlobals {
  const picked: Record<string, unknown> = {};
  for (const name of STARTUP_GLOBAL_NAMES) if (name in globals) picked[name] = globals[name];
  return picked as LabelGlobals;
}

// Whether the page was handed a design that is already open.
function showsExistingDesign(globals: LabelGlobals): boolean {
  const { designKey, labelContent, designId } = globals;
  return (
    (typeof designKey === "string" && designKey.trim() !== "") ||
    (labelContent !== null && labelContent !== undefined) ||
    (typeof designId === "number" && designId > 0)
  );
}

/**
 * The start-up globals after start-up, given those the page carries now
 * (only the start-up globals are looked at and returned).
 * Saved settings are read (through `readSettings`) only when the page is not
 * showing an existing design; a label that is not an existing design is new,
 * also when nothing at all was saved, so that its first save asks for a name.
 */
export function startupGlobals(
  current: LabelGlobals,
  readSettings: () => LabelSettings | null = loadLabelSettings,
): LabelGlobals {
  const next = pickStartupGlobals(current);
  if (!showsExistingDesign(current)) {
    const saved = readSettings();
    const defaults = current.__labelDefaults;
    if (saved) {
      next.labelWidth = saved.widthMm;
      next.labelHeight = saved.labelType === "circle" ? saved.widthMm : saved.heightMm;
      next.labelMargin = saved.marginMm;
      next.labelType = saved.labelType;
      next.rulerUnit = saved.rulerUnit;
    } else if (defaults !== null && typeof defaults === "object") {
      next.designKey = defaults.designKey ?? "";
      if (defaults.labelName !== undefined) next.labelName = defaults.labelName;
      if (typeof defaults.labelWidth === "number") next.labelWidth = defaults.labelWidth;
      if (typeof defaults.labelHeight === "number") next.labelHeight = defaults.labelHeight;
      if (typeof defaults.labelMargin === "number") next.labelMargin = defaults.labelMargin;
      if (defaults.labelType !== undefined) next.labelType = defaults.labelType;
      next.labelContent = defaults.labelContent ?? null;
      next.designId = 0;
    }
    next.isNewDesign = true;
  }

  if (next.designId === undefined || next.designId === 0) next.designId = 0;
  if (next.designKey === undefined) next.designKey = "";
  next.labelWidth = globalNumber(next.labelWidth, DEFAULT_LABEL_WIDTH_MM);
  next.labelHeight = globalNumber(next.labelHeight, DEFAULT_LABEL_HEIGHT_MM);
  next.labelMargin = globalNumber(next.labelMargin, DEFAULT_LABEL_MARGIN_MM);
  if (typeof next.labelType !== "string" || next.labelType === "") next.labelType = "rectangle";
  next.pixelsPerMm = globalNumber(next.pixelsPerMm, DEFAULT_PIXELS_PER_MM);

  const name = next.labelName;
  if (typeof name !== "string" || name.trim() === "" || name === NEW_DESIGN_NAME) {
    next.labelName = shapeSizeName(next.labelType, next.labelWidth, next.labelHeight);
  }
  return next;
}

let initialised = false;

/** Fills the label globals on the window once per page load; later calls do nothing. */
export function initGlobalConfiguration(): void {
  if (initialised) return;
  initialised = true;
  const globals = labelGlobals();
  Object.assign(globals, startupGlobals(globals));
  const { designId, designKey, labelName, labelWidth, labelHeight, labelType, pixelsPerMm } = globals;
  console.log("Global configuration initialized:", {
    designId,
    designKey,
    labelName,
    labelWidth,
    labelHeight,
    labelType,
    pixelsPerMm,
  });
}
