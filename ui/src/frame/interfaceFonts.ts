// The font families the font lists offer, as the style sheet names them in
// `--font-interface`, with the same list built in for a sheet without it.

import { DEFAULT_FONT_FAMILIES } from "../editor/store/uiStore";

/** The store's default families, which the style sheet lists in the same order. */
export const BUILT_IN_INTERFACE_FONTS: readonly string[] = DEFAULT_FONT_FAMILIES;

/** The families of a `--font-interface` value: split at commas and line breaks, quotes removed. */
export function parseFontList(value: string): string[] {
  return value
    .trim()
    .replaceAll('"', "")
    .split(/[,\r\n]/)
    .map((family) => family.trim())
    .filter((family) => family !== "");
}

/** The interface's font families from the style sheet, or the built-in list when it names none. */
export function readInterfaceFonts(): string[] {
  try {
    const value = getComputedStyle(document.documentElement).getPropertyValue("--font-interface");
    const families = parseFontList(value);
    if (families.length > 0) return families;
  } catch (error) {
    console.error("Failed to load font interface:", error);
  }
  return [...BUILT_IN_INTERFACE_FONTS];
}
