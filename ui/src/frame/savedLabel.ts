// Puts the label of the saved settings into the label globals, so that the
// canvas starts with the label the user last worked on.
import { labelGlobals } from "../editor/model/labelGlobals";
import { loadLabelSettings } from "../editor/model/labelSettings";

/** Fills size, margin, shape and ruler unit from the saved settings; without usable ones the globals stay. */
export function applySavedLabel(): void {
  const settings = loadLabelSettings();
  if (!settings) return;
  const globals = labelGlobals();
  globals.labelWidth = settings.widthMm;
  globals.labelHeight = settings.heightMm;
  globals.labelMargin = settings.marginMm;
  globals.labelType = settings.labelType;
  globals.rulerUnit = settings.rulerUnit;
}
