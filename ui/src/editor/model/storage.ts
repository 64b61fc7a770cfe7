// Guarded access to the web view's local storage: unavailable storage reads
// as nothing and a failed write is ignored, as every page setting wants.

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
