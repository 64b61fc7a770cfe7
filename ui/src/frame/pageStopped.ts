// After the web view's page process stopped, the shell loads the page again
// with the query `page-stopped`. What the page held is gone with the process,
// so the page opens the stored label that was open, as it was last saved,
// and says that the page stopped. The key of the open stored label is kept
// in local storage each time the `designKey` global changes, for that.
import { pageStorage } from "../dialogs/pageStorage";
import { openDialogStore } from "../dialogs/open/openDialogInstance";
import { labelGlobals, type LabelGlobals } from "../editor/model/labelGlobals";
import { t } from "../i18n";
import { showWarning } from "../panels/primitives";

export const PAGE_STOPPED_QUERY = "page-stopped";
const OPEN_DESIGN_KEY_ITEM = "vorpin.openDesignKey";

/** The services the report after a stop needs. */
export interface StopReportServices {
  openLabel: (key: string) => Promise<void>;
  showWarning: (title: string, message: string) => unknown;
}

// What the page found at its start: null for a page that did not stop, else the key of the label that was open.
let stoppedWith: { key: string } | null = null;

/**
 * Reads, before the start-up globals are filled, whether this page replaces
 * one that stopped and which stored label that one had open, and takes the
 * mark off the address; then keeps the key of the open stored label from here on.
 */
export function notePageStart(globals: LabelGlobals = labelGlobals(), storage: Storage | null = pageStorage()): void {
  const address = new URL(window.location.href);
  if (address.searchParams.has(PAGE_STOPPED_QUERY)) {
    stoppedWith = { key: storage?.getItem(OPEN_DESIGN_KEY_ITEM) ?? "" };
    address.searchParams.delete(PAGE_STOPPED_QUERY);
    window.history.replaceState(null, "", address.href);
  }
  let key = globals.designKey;
  Object.defineProperty(globals, "designKey", {
    configurable: true,
    enumerable: true,
    get: () => key,
    set: (value: string | undefined) => {
      key = value;
      try {
        storage?.setItem(OPEN_DESIGN_KEY_ITEM, typeof value === "string" ? value : "");
      } catch (error) {
        console.warn("Failed to keep the open label's key:", error);
      }
    },
  });
}

/** After a stop: opens the label that was open (when it was a stored one), then says that the page stopped. Once per page. */
export async function reportPageStop(
  services: StopReportServices = { openLabel: (key) => openDialogStore.getState().openLabel(key), showWarning },
): Promise<void> {
  const stop = stoppedWith;
  stoppedWith = null;
  if (stop === null) return;
  if (stop.key !== "") await services.openLabel(stop.key);
  services.showWarning(t("header.page_stopped_title"), t("header.page_stopped"));
}
