// Waiting for a text's font face, so that a fit measures the real glyphs.
import type { DrawnShape } from "../shapeNode";
import { fontDescription } from "./textStyle";

/** Resolves once the shape's font has loaded, and also when loading fails. */
export async function ensureFontLoaded(shape: Pick<DrawnShape, "fontSize" | "fontFamily" | "bold" | "italic">): Promise<void> {
  try {
    const fonts = document.fonts;
    await fonts.load(fontDescription(shape));
    await fonts.ready;
  } catch {
    // A font that cannot load is measured with what the browser falls back to.
  }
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
