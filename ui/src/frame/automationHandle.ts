// Under WebDriver (and only then) the page hands its stores to the driving
// test, which seeds documents and reads them back through them.
import { designStore } from "../editor/store/designStore";
import { uiStore } from "../editor/store/uiStore";

declare global {
  interface Window {
    vorpinEditor?: { designStore: typeof designStore; uiStore: typeof uiStore };
  }
}

/** Publishes the stores on the window when the page is controlled by automation. */
export function exposeStoresToAutomation(): void {
  if (typeof navigator === "undefined" || !navigator.webdriver) return;
  window.vorpinEditor = { designStore, uiStore };
}
