import { create } from "zustand";
import { defaultLanguage, isLanguageCode, type LanguageCode } from "./languages";

/** Local-storage key of the chosen language. */
export const languageStorageKey = "app_language";

// The stored language when it names a table; storage failures count as nothing stored.
function readStoredLanguage(): LanguageCode {
  try {
    const stored = globalThis.localStorage?.getItem(languageStorageKey);
    return isLanguageCode(stored) ? stored : defaultLanguage;
  } catch {
    return defaultLanguage;
  }
}

// Keeps the choice for the next start; a storage failure only loses that.
function storeLanguage(code: LanguageCode): void {
  try {
    globalThis.localStorage?.setItem(languageStorageKey, code);
  } catch {
    // Storage unavailable: the page still switches.
  }
}

export interface LanguageState {
  lang: LanguageCode;
  /** Switches the whole page to `code` when a table exists for it; other codes change nothing. */
  setLanguage: (code: string) => void;
}

/** The page-wide language. Read when the module loads; nothing is written then. */
export const useLanguageStore = create<LanguageState>()((set) => ({
  lang: readStoredLanguage(),
  setLanguage: (code) => {
    if (!isLanguageCode(code)) return;
    storeLanguage(code);
    set({ lang: code });
  },
}));
