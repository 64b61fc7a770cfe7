// Under WebDriver (and only then) the page hands its stores and the label
// picture routine to the driving test, which seeds documents, reads them
// back and renders the label as the dialogs do; it also marks new texts as
// the sidebar's Add Text does.
import { markTextForAutoFit, renderLabelPicture } from "../editor/canvas";
import { designStore } from "../editor/store/designStore";
import { uiStore } from "../editor/store/uiStore";

declare global {
  interface Window {
    vorpinEditor?: {
      designStore: typeof designStore;
      uiStore: typeof uiStore;
      renderLabelPicture: typeof renderLabelPicture;
      markTextForAutoFit: typeof markTextForAutoFit;
    };
  }
}

/** Publishes the stores on the window when the page is controlled by automation. */
export function exposeStoresToAutomation(): void {
  if (typeof navigator === "undefined" || !navigator.webdriver) return;
  window.vorpinEditor = { designStore, uiStore, renderLabelPicture, markTextForAutoFit };
}
