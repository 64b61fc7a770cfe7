// What the main page does for as long as it is mounted: keep the label
// settings when the page goes, say so when a paste into a text was cut,
// hold the main window's close request for unsaved changes, tell the back
// end it is ready, open the about dialog when the back end asks, and, in
// place of a page that stopped, open its label again and say so. Outside the shell only the first two apply.
import { TEXT_LENGTH_LIMIT } from "../editor/model/fieldRule";
import { labelGlobals } from "../editor/model/labelGlobals";
import { TEXT_CUT_EVENT } from "../editor/shapes/text/textEditor";
import { designStore } from "../editor/store/designStore";
import { uiStore } from "../editor/store/uiStore";
import { getCurrentWindow, invoke, isInShell, listen } from "../platform/bridge";
import { t } from "../i18n";
import { showWarning } from "../panels/primitives";
import { createCloseHandling, type CloseServices } from "./closeRequest";
import { saveCurrentLabelSettings } from "./currentLabelSettings";
import { startFrontendHandshake } from "./handshake";
import { reportPageStop } from "./pageStopped";
import { subscribeLater, type Unsubscribe } from "./subscribeLater";

export const ABOUT_EVENT = "show-about";

// The save logic's prompt for a waiting action, when the page has published one.
function savePromptForAction(): ((action: () => Promise<void>) => unknown) | undefined {
  const ref = labelGlobals().saveDialogRef as { showSavePromptForAction?: unknown } | null | undefined;
  const prompt = ref?.showSavePromptForAction;
  return typeof prompt === "function" ? (action) => prompt.call(ref, action) : undefined;
}

/** The close services of the main window in the shell. */
export function mainWindowCloseServices(): CloseServices {
  return {
    hasUnsavedChanges: () => designStore.getState().hasUnsavedChanges,
    savePromptForAction,
    saveLabelSettings: saveCurrentLabelSettings,
    quitApp: () => invoke("quit_app"),
    destroyWindow: () => getCurrentWindow().destroy(),
  };
}

/** Sets up the page's start-up and closing behaviour; returns the function that undoes it. */
export function startAppLifecycle(): Unsubscribe {
  const onBeforeUnload = () => saveCurrentLabelSettings();
  window.addEventListener("beforeunload", onBeforeUnload);
  const onTextCut = () => void showWarning(t("font.text_cut_title"), t("font.text_cut", { m: TEXT_LENGTH_LIMIT }));
  window.addEventListener(TEXT_CUT_EVENT, onTextCut);
  const undo: Unsubscribe[] = [
    () => window.removeEventListener("beforeunload", onBeforeUnload),
    () => window.removeEventListener(TEXT_CUT_EVENT, onTextCut),
  ];

  if (isInShell()) {
    const closing = createCloseHandling(mainWindowCloseServices());
    undo.push(subscribeLater(() => getCurrentWindow().onCloseRequested(closing.onCloseRequested)));
    undo.push(startFrontendHandshake());
    void reportPageStop();
    undo.push(
      subscribeLater(
        () => listen(ABOUT_EVENT, () => uiStore.getState().openAboutDialog()),
        (error) => console.error("Failed to setup menu listeners:", error),
      ),
    );
  }
  return () => {
    for (const step of undo.reverse()) step();
  };
}
