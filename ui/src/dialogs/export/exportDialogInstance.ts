// The page's one export dialog state, over the canvas stage's label picture,
// the shell's save dialog and file write, and the page's message boxes.
import { labelPictureCanvas } from "../../editor/canvas";
import { getLabelSize } from "../../editor/model/labelMetrics";
import { labelGlobals } from "../../editor/model/labelGlobals";
import { designStore } from "../../editor/store/designStore";
import { showError, showSuccessToast } from "../../panels/primitives";
import { pageStorage } from "../pageStorage";
import { showSaveDialog, writeFile } from "../../platform/bridge";
import { createExportDialogStore } from "./exportDialogStore";
import { afterPaint, canvasPdf, canvasPng } from "./pictureFiles";

export const exportDialogStore = createExportDialogStore({
  // The canvas has 96 px to the inch.
  renderPicture: (dpi, includeBackground) => labelPictureCanvas(dpi / 96, includeBackground ? "label" : "none"),
  encodePng: canvasPng,
  buildPdf: (picture) => {
    const size = getLabelSize("in") ?? { width: 0, height: 0 };
    return canvasPdf(picture, size.width, size.height);
  },
  afterPaint,
  document: () => designStore.getState(),
  labelName: () => labelGlobals().labelName,
  showSaveDialog: (options) => showSaveDialog(options),
  writeFile: (path, bytes) => writeFile(path, bytes),
  showError: (title, message) => void showError(title, message),
  showSuccessToast: (text) => void showSuccessToast(text),
  storage: pageStorage(),
  now: () => new Date(),
});
