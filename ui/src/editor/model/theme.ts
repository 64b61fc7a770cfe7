// The page's light or dark theme: kept under `app_theme` and shown through
// the root element's `data-theme` attribute, on which the dark palette keys.
import { readStored, showThemeOnRoot, writeStored } from "../../platform/pageGlobals";

export const THEME_KEY = "app_theme";

export type Theme = "light" | "dark";

/** The stored theme: "dark" only when exactly that is stored. */
export function loadTheme(): Theme {
  return readStored(THEME_KEY) === "dark" ? "dark" : "light";
}

/** Shows the theme on the page; without a document (tests, workers) nothing happens. */
export function applyTheme(theme: string): void {
  showThemeOnRoot(theme);
}

/** Stores the theme; a storage failure is ignored. */
export function saveTheme(theme: string): void {
  writeStored(THEME_KEY, theme);
}
