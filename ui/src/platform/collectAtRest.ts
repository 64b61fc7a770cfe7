// The script engine starts full rounds of its collector by how much script
// memory grows, while an open or a save leaves most of its garbage in page
// nodes and pictures that weigh little to it: opens alone piled it up, most of a
// megabyte each. Once an open or a save has been at rest for a while (long
// enough for the canvas to have drawn the largest designs) the page asks for a
// round through the function the program's page process module puts on the
// window (absent in a plain browser and in unit tests).

declare global {
  interface Window {
    vorpinCollectGarbage?: () => void;
  }
}

/** How long after the last open or save the round is asked for, in ms. */
export const COLLECT_REST_MS = 2000;

let timer: ReturnType<typeof setTimeout> | undefined;

/** Asks for a collector round COLLECT_REST_MS after the last call. */
export function collectAtRest(): void {
  if (typeof window === "undefined" || typeof window.vorpinCollectGarbage !== "function") return;
  clearTimeout(timer);
  timer = setTimeout(() => {
    timer = undefined;
    window.vorpinCollectGarbage?.();
  }, COLLECT_REST_MS);
}
