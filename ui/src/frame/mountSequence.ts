// What the main layout does once when it mounts: the interface's font
// families, then a design handed over in the page's globals.
import { loadContent } from "../editor/model/loadContent";
import { labelGlobals } from "../editor/model/labelGlobals";
import { designStore } from "../editor/store/designStore";
import { DEFAULT_FONT_FAMILIES, uiStore } from "../editor/store/uiStore";
import { readInterfaceFonts } from "./interfaceFonts";

/** Offers the style sheet's interface fonts, or the built-in list when reading them fails. */
export function loadInterfaceFonts(): void {
  try {
    const families = readInterfaceFonts();
    uiStore.getState().setFontFamilies(families);
    console.log("Loaded font families:", families.length);
  } catch (error) {
    console.warn("Failed to load default fonts:", error);
    uiStore.getState().setFontFamilies([...DEFAULT_FONT_FAMILIES]);
  }
}

/** Loads the design of the global `labelContent`, when there is one. */
export function loadHandedOverDesign(): void {
  const content = labelGlobals().labelContent;
  if (content === null) {
    console.log("window.labelContent is null, skipping design loading");
    return;
  }
  console.log("Loading design from window.labelContent (Konva JSON):", content);
  try {
    const shapes = loadContent(content);
    if (shapes.length > 0) {
      designStore.getState().loadDesign(shapes);
      console.log("Successfully loaded design from Konva JSON:", shapes.length, "shapes");
    } else {
      console.warn("No valid shapes found in Konva JSON data");
    }
  } catch (error) {
    console.error("Error loading design from window.labelContent:", error);
  }
}
