// Waiting for a text's font face, so that a fit measures the real glyphs.
import type { DrawnShape } from "../shapeNode";
import { fontDescription } from "./textStyle";

// The loads under way by font: thousands of texts in a few fonts (a paste) ask the page once for each font,
// not once each.
const loading = new Map<string, Promise<void>>();

async function loadFont(description: string): Promise<void> {
  try {
    const fonts = document.fonts;
    await fonts.load(description);
    await fonts.ready;
  } catch {
    // A font that cannot load is measured with what the browser falls back to.
  }
}

/** Resolves once the shape's font has loaded, and also when loading fails. */
export function ensureFontLoaded(shape: Pick<DrawnShape, "fontSize" | "fontFamily" | "bold" | "italic">): Promise<void> {
  const description = fontDescription(shape);
  let load = loading.get(description);
  if (!load) {
    load = loadFont(description).finally(() => loading.delete(description));
    loading.set(description, load);
  }
  return load;
}

/**
 * The page's font faces and how far each has loaded, as one text: the same
 * text twice means no face loaded or failed in between, so a text laid out
 * meanwhile lays out the same again.
 */
export function fontFacesState(): string {
  let state = "";
  if (typeof document === "undefined" || !document.fonts) return state;
  for (const face of document.fonts) state += `${face.family} ${face.style} ${face.weight} ${face.status};`;
  return state;
}
