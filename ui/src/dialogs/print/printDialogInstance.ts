// The page's one print dialog state, over the back end's commands, the
// canvas stage's label picture and the page's message boxes.
import { labelPictureCanvas, labelPictureDataUrl } from "../../editor/canvas";
import { showError, showSuccessToast, showWarning } from "../../panels/primitives";
import { pageStorage } from "../pageStorage";
import { invoke } from "../../platform/bridge";
import { payloadLabelSize } from "./printPayload";
import { createPrintDialogStore } from "./printDialogStore";
import { inkBoxOf, type InkBox } from "./unprintedBand";

// The label drawn on white, 2 pixels a CSS pixel: the box of what a printer
// would darken, in mm of the label.
function labelInkBox(): InkBox | null {
  const canvas = labelPictureCanvas(2, "white");
  const context = canvas.getContext("2d");
  if (context === null || canvas.width === 0 || canvas.height === 0) return null;
  return inkBoxOf(context.getImageData(0, 0, canvas.width, canvas.height), payloadLabelSize());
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
