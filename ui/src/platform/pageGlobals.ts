// The page's global state, touched here only: the label properties on the
// window, the web view's local storage, and the theme shown on the root
// element. The editor's model reads and writes them through this module.

/** Fields a host page may hand over in `__labelDefaults`. */
export interface LabelDefaults {
  designKey?: string;
  labelName?: string;
  labelWidth?: number;
  labelHeight?: number;
  labelMargin?: number;
  labelType?: string;
  labelContent?: unknown;
}

/** The globals as they sit on the window; sizes in mm. */
export interface LabelGlobals {
  designId?: number;
  designKey?: string;
  labelName?: string;
  labelWidth?: number;
  labelHeight?: number;
  labelMargin?: number;
  labelType?: string;
  rulerUnit?: string;
  isNewDesign?: boolean;
  pixelsPerMm?: number;
  labelContent?: unknown;
  csrfToken?: string;
  templateId?: number;
  __labelDefaults?: LabelDefaults;
  saveDialogRef?: unknown;
}

declare global {
  interface Window extends LabelGlobals {}
}

/** The object that carries the globals: the window in the page, the global object elsewhere. */
export function labelGlobals(): LabelGlobals {
  return globalThis as unknown as LabelGlobals;
}

// Unavailable storage reads as nothing and a failed write is ignored, as
// every page setting wants.

/** The stored text under a key, or null when there is none or storage cannot be read. */
export function readStored(key: string): string | null {
  try {
    return globalThis.localStorage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** Stores a text under a key; a storage failure is ignored. */
export function writeStored(key: string, value: string): void {
  try {
    globalThis.localStorage?.setItem(key, value);
  } catch {
    // Full or disabled storage: the setting is simply not kept.
  }
}

/** Shows the theme through the root element's `data-theme`; without a document (tests, workers) nothing happens. */
export function showThemeOnRoot(theme: string): void {
  const root = globalThis.document?.documentElement;
  if (!root) return;
  if (theme === "dark") root.setAttribute("data-theme", "dark");
  else root.removeAttribute("data-theme");
  root.style.colorScheme = theme;
}
