// The page's one open dialog state, over the back end's label commands, the
// open document and the page's message boxes.
import { LABEL_SIZE_CHANGED } from "../../editor/canvas/view/useStageFit";
import { designStore } from "../../editor/store/designStore";
import { showError, showSuccessToast } from "../../panels/primitives";
import { invoke } from "../../platform/bridge";
import { askForCollectorRound } from "../../platform/collectorRound";
import { createOpenDialogStore } from "./openDialogStore";

export const openDialogStore = createOpenDialogStore({
  invoke: (command, args) => invoke(command, args),
  hasUnsavedChanges: () => designStore.getState().hasUnsavedChanges,
  loadDesign: (shapes) => {
    designStore.getState().loadDesign(shapes);
    askForCollectorRound();
  },
  labelSizeChanged: (width, height) => window.dispatchEvent(new CustomEvent(LABEL_SIZE_CHANGED, { detail: { width, height } })),
  showError: (title, message) => void showError(title, message),
  showSuccessToast: (text) => void showSuccessToast(text),
});
