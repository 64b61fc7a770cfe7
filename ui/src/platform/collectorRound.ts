// The script engine starts full rounds of its collector by how much script
// memory grows, while an open or a save leaves most of its garbage in page
// nodes and pictures that weigh little to it: opens alone piled it up, most of a
// megabyte each. Within a second of an open or a save the page asks for a
// round through the function the program's page process module puts on the
// window (absent in a plain browser and in unit tests). A later open or save
// does not put the round off, or steady work would never get one.

declare global {
  interface Window {
    vorpinCollectGarbage?: () => void;
  }
}

/** How long after an open or a save the round is asked for, in ms. */
export const COLLECT_AFTER_MS = 1000;

let asked = false;

/** Asks for a collector round COLLECT_AFTER_MS from now, unless one is asked for already. */
export function askForCollectorRound(): void {
  if (asked || typeof window === "undefined" || typeof window.vorpinCollectGarbage !== "function") return;
  asked = true;
  setTimeout(() => {
    asked = false;
    window.vorpinCollectGarbage?.();
  }, COLLECT_AFTER_MS);
}
