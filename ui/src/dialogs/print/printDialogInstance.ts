// The page's one print dialog state, over the back end's commands, the
// canvas stage's label picture and the page's message boxes.
import { labelPictureCanvas, labelPictureDataUrl } from "../../editor/canvas";
import { showError, showSuccessToast, showWarning } from "../../panels/primitives";
import { pageStorage } from "../pageStorage";
import { invoke } from "../../platform/bridge";
import { payloadLabelSize } from "./printPayload";
import { createPrintDialogStore } from "./printDialogStore";
import type { InkBox } from "./unprintedBand";

// The label drawn on white, 2 pixels a CSS pixel: the box of what a printer
// would darken, in mm of the label.
function labelInkBox(): InkBox | null {
  const canvas = labelPictureCanvas(2, "white");
  const context = canvas.getContext("2d");
  if (context === null || canvas.width === 0 || canvas.height === 0) return null;
  const { data, width, height } = context.getImageData(0, 0, canvas.width, canvas.height);
  let left = width, top = height, right = -1, bottom = -1;
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      const i = (y * width + x) * 4;
      if (0.2126 * data[i] + 0.7152 * data[i + 1] + 0.0722 * data[i + 2] >= 250) continue;
      if (x < left) left = x;
      if (x > right) right = x;
      if (y < top) top = y;
      if (y > bottom) bottom = y;
    }
  }
  if (right < 0) return null;
  const size = payloadLabelSize();
  const mmX = size.width / width, mmY = size.height / height;
  return { left: left * mmX, top: top * mmY, right: (right + 1) * mmX, bottom: (bottom + 1) * mmY };
}

export const printDialogStore = createPrintDialogStore({
  listPrinters: () => invoke("list_printers"),
  getPrinterDpi: (printerName) => invoke("get_printer_dpi", { printerName }),
  printLabel: (payload) => invoke("print_label_protocol", { payload: { ...payload } }),
  getLabelPaper: (printerName, width, height) => invoke("get_label_paper", { printerName, width, height }),
  labelSize: payloadLabelSize,
  inkBox: labelInkBox,
  // One pixel per printer dot, on opaque white.
  renderPicture: (dpi) => labelPictureDataUrl(dpi / 96, "white"),
  showError: (title, message) => void showError(title, message),
  showWarning: (title, message) => void showWarning(title, message),
  showSuccessToast: (text) => void showSuccessToast(text),
  storage: pageStorage(),
  later: (step) => void setTimeout(step, 0),
});
