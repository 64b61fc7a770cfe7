// The machine's font families, asked of the back end once per page and
// appended to the families every font chooser offers. A failed load is
// tried again on the next call; calls while a load runs share it.
import { invoke, isInShell } from "../../platform/bridge";
import { uiStore } from "../../editor/store/uiStore";

export type Invoke = (command: string) => Promise<unknown>;

export interface SystemFontSources {
  inShell: () => boolean;
  /** The shell's command call, obtained when the first load starts. */
  obtainInvoke: () => Promise<Invoke>;
  appendFontFamilies: (families: string[]) => void;
}

/** A loader with its own done flag and pending load. */
export function createSystemFontLoader(sources: SystemFontSources): () => Promise<void> {
  let done = false;
  let pending: Promise<void> | null = null;

  async function load(): Promise<void> {
    try {
      const call = await sources.obtainInvoke();
      const families = await call("list_system_fonts");
      if (Array.isArray(families) && families.length > 0) {
        sources.appendFontFamilies(families.filter((family): family is string => typeof family === "string"));
      }
      done = true;
    } catch (error) {
      console.debug("Failed to load system fonts:", error);
    } finally {
      pending = null;
    }
  }

  return () => {
    if (done) return Promise.resolve();
    if (pending) return pending;
    if (!sources.inShell()) {
      done = true;
      return Promise.resolve();
    }
    pending = load();
    return pending;
  };
}

/** Loads the system fonts into the page's font list; never rejects. */
export const loadSystemFonts = createSystemFontLoader({
  inShell: isInShell,
  obtainInvoke: async () => (command) => invoke(command),
  appendFontFamilies: (families) => uiStore.getState().appendFontFamilies(families),
});

/** The font sizes the choosers offer. */
export const fontSizePresets: readonly number[] = [6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 32, 36, 40, 48];

/** Chooser entries of font families, each label shown in its own face. */
export function familyOptions(families: readonly string[]) {
  return families.map((family) => ({ value: family, label: family, style: { fontFamily: family } }));
}

/** Chooser entries of the preset sizes, their texts as values. */
export function sizeOptions() {
  return fontSizePresets.map((size) => ({ value: String(size), label: String(size) }));
}
