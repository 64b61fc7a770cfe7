// The one key the canvas handles itself: Ctrl+S asks the save logic to save.
import { labelGlobals } from "../model/labelGlobals";

/** What the handler reads of a key event. */
export interface SaveKeyEvent {
  ctrlKey: boolean;
  key: string;
  preventDefault(): void;
}

interface SaveHandle {
  handleSave?: () => unknown;
}

/**
 * Handles Ctrl with the key "s" (not Meta, and not Shift+Ctrl+S, whose key
 * is "S"): the browser's own save is prevented and the save logic's handle
 * is called when it is there. Returns true when the key was handled.
 */
export function handleSaveShortcut(event: SaveKeyEvent): boolean {
  if (!event.ctrlKey || event.key !== "s") return false;
  event.preventDefault();
  const handle = labelGlobals().saveDialogRef as SaveHandle | null | undefined;
  if (handle && typeof handle.handleSave === "function") void handle.handleSave();
  return true;
}
