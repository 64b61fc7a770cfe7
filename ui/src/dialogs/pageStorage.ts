// The page's local storage, where the dialogs keep their settings.

/** Local storage, or none where the page may not use it. */
export function pageStorage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}
