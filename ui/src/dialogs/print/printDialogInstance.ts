// The page's one print dialog state, over the back end's commands, the
// canvas stage's label picture and the page's message boxes.
import { labelPictureDataUrl } from "../../editor/canvas";
import { showError, showSuccessToast, showWarning } from "../../panels/primitives";
import { pageStorage } from "../pageStorage";
import { invoke } from "../../platform/bridge";
import { createPrintDialogStore } from "./printDialogStore";

export const printDialogStore = createPrintDialogStore({
  listPrinters: () => invoke("list_printers"),
  getPrinterDpi: (printerName) => invoke("get_printer_dpi", { printerName }),
  printLabel: (payload) => invoke("print_label_protocol", { payload: { ...payload } }),
  // One pixel per printer dot, on opaque white.
  renderPicture: (dpi) => labelPictureDataUrl(dpi / 96, "white"),
  showError: (title, message) => void showError(title, message),
  showWarning: (title, message) => void showWarning(title, message),
  showSuccessToast: (text) => void showSuccessToast(text),
  storage: pageStorage(),
  later: (step) => void setTimeout(step, 0),
});
