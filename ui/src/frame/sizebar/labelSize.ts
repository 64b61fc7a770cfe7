// Applying a new label size to the whole page, and keeping it as the saved
// label settings.
import {
  DEFAULT_LABEL_HEIGHT_MM,
  DEFAULT_LABEL_MARGIN_MM,
  DEFAULT_LABEL_WIDTH_MM,
  globalNumber,
  labelGlobals,
} from "../../editor/model/labelGlobals";
import { getLabelSize } from "../../editor/model/labelMetrics";
import { saveLabelSettings } from "../../editor/model/labelSettings";
import { LABEL_SIZE_CHANGED } from "../../editor/canvas/view/useStageFit";
import { designStore } from "../../editor/store/designStore";
import { uiStore } from "../../editor/store/uiStore";

export interface LabelSettingsPatch {
  widthMm?: number;
  heightMm?: number;
  marginMm?: number;
  labelType?: string;
  rulerUnit?: string;
}

const shapeOf = (type: unknown) => (type === "circle" ? "circle" : "rectangle");

/** Saves the label settings from the given fields, the rest from the globals and the view store. */
export function persistLabelSettings(patch: LabelSettingsPatch = {}): void {
  const globals = labelGlobals();
  const widthMm = globalNumber(patch.widthMm ?? globals.labelWidth, DEFAULT_LABEL_WIDTH_MM);
  const labelType = shapeOf(patch.labelType ?? globals.labelType);
  saveLabelSettings({
    widthMm,
    heightMm: labelType === "circle" ? widthMm : globalNumber(patch.heightMm ?? globals.labelHeight, DEFAULT_LABEL_HEIGHT_MM),
    marginMm: globalNumber(patch.marginMm ?? globals.labelMargin, DEFAULT_LABEL_MARGIN_MM),
    labelType,
    rulerUnit: patch.rulerUnit ?? uiStore.getState().rulerUnit,
  });
}

/**
 * Makes a size the open label's: the globals, the label-size event (heard
 * at once by the canvas and the size bar), the canvas size, the unsaved
 * flag and the saved settings. A circle is as high as it is wide.
 */
export function applyLabelSize(widthMm: number, heightMm: number, marginMm?: number, labelType?: string): void {
  const globals = labelGlobals();
  const type = shapeOf(labelType ?? globals.labelType);
  const height = type === "circle" ? widthMm : heightMm;
  globals.labelWidth = widthMm;
  globals.labelHeight = height;
  if (marginMm !== undefined) globals.labelMargin = marginMm;
  if (labelType !== undefined) globals.labelType = labelType;

  const detail: Record<string, unknown> = { width: widthMm, height };
  if (marginMm !== undefined) detail.margin = marginMm;
  if (labelType !== undefined) detail.labelType = labelType;
  window.dispatchEvent(new CustomEvent(LABEL_SIZE_CHANGED, { detail }));

  const design = designStore.getState();
  design.setCanvasSizePixels({ ...getLabelSize("px")! });
  design.markDesignAsChanged();
  const margin = marginMm ?? globalNumber(globals.labelMargin, DEFAULT_LABEL_MARGIN_MM);
  persistLabelSettings({ widthMm, heightMm: height, marginMm: margin, labelType: labelType ?? type, rulerUnit: uiStore.getState().rulerUnit });
  console.log("Label size changed to:", widthMm, "×", height, "mm", "margin:", margin, "type:", labelType ?? type);
}
