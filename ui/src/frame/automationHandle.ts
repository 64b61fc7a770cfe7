// Under WebDriver (and only then) the page hands its stores and the label
// picture routine to the driving test, which seeds documents, reads them
// back, renders the label as the dialogs do, marks new texts as the
// sidebar's Add Text does and shows an error box with a text of its choosing;
// it waits on the print dialog's store for the answers the dialog asked for.
import { printDialogStore } from "../dialogs/print/printDialogInstance";
import { markTextForAutoFit, renderLabelPicture, whenCanvasDrawn } from "../editor/canvas";
import { designStore } from "../editor/store/designStore";
import { uiStore } from "../editor/store/uiStore";
import { showError } from "../panels/primitives";

declare global {
  interface Window {
    vorpinEditor?: {
      designStore: typeof designStore;
      uiStore: typeof uiStore;
      renderLabelPicture: typeof renderLabelPicture;
      markTextForAutoFit: typeof markTextForAutoFit;
      showError: typeof showError;
      printDialogStore: typeof printDialogStore;
      whenCanvasDrawn: typeof whenCanvasDrawn;
    };
  }
}

/** Publishes the stores on the window when the page is controlled by automation. */
export function exposeStoresToAutomation(): void {
  if (typeof navigator === "undefined" || !navigator.webdriver) return;
  window.vorpinEditor = {
    designStore,
    uiStore,
    renderLabelPicture,
    markTextForAutoFit,
    showError,
    printDialogStore,
    whenCanvasDrawn,
  };
}
