// The start-up hand-shake: the main page tells the back end that it has
// mounted, which lets the splash window give way to the main window.
import { invoke, isInShell } from "../platform/bridge";

export const FRONTEND_READY_DELAY_MS = 100;

// Reports the task "frontend" 100 ms after mount, inside the shell only.
// Returns the function that cancels a report not yet sent.
export function startFrontendHandshake(): () => void {
  if (!isInShell()) return () => undefined;
  const timer = setTimeout(() => {
    invoke("set_complete", { task: "frontend" }).catch((error: unknown) => {
      console.debug("Failed to signal frontend ready:", error);
    });
  }, FRONTEND_READY_DELAY_MS);
  return () => clearTimeout(timer);
}
