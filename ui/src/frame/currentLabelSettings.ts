// Keeps the open label's size, margin, shape and ruler unit as the saved
// label settings, so that the next start begins with the same label.
import {
  DEFAULT_LABEL_HEIGHT_MM,
  DEFAULT_LABEL_MARGIN_MM,
  DEFAULT_LABEL_WIDTH_MM,
  globalNumber,
  labelGlobals,
} from "../editor/model/labelGlobals";
import { saveLabelSettings, type LabelSettingsInput } from "../editor/model/labelSettings";
import { uiStore } from "../editor/store/uiStore";

/** The settings record of the open label: globals for the label, the view store's ruler unit. */
export function currentLabelSettings(rulerUnit: unknown): LabelSettingsInput {
  const globals = labelGlobals();
  const widthMm = globalNumber(globals.labelWidth, DEFAULT_LABEL_WIDTH_MM);
  const labelType = globals.labelType === "circle" ? "circle" : "rectangle";
  return {
    widthMm,
    heightMm: labelType === "circle" ? widthMm : globalNumber(globals.labelHeight, DEFAULT_LABEL_HEIGHT_MM),
    marginMm: globalNumber(globals.labelMargin, DEFAULT_LABEL_MARGIN_MM),
    labelType,
    rulerUnit: typeof rulerUnit === "string" && rulerUnit !== "" ? rulerUnit : "mm",
  };
}

/** Saves the open label as the saved label settings; sizes out of range write nothing. */
export function saveCurrentLabelSettings(): void {
  saveLabelSettings(currentLabelSettings(uiStore.getState().rulerUnit));
}
