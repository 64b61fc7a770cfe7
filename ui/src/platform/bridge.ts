// The one module that talks to the desktop shell. Filled in by the shell work.
export function isInShell(): boolean {
  return typeof window !== "undefined" && "webkit" in window;
}
