// The shape of a document edit: the pure functions of this folder compute
// one from the current document, and the store applies it in one step,
// pushing its history entry when the action is recorded.
import type { HistoryEntry } from "../model/history";
import type { Shape } from "../model/shape";

/** The label's size in canvas px; other members of a given record are kept. */
export interface CanvasSize {
  width: number;
  height: number;
  [member: string]: unknown;
}

/** The members of the document store that edits read and replace. */
export interface DocumentState {
  shapes: Shape[];
  selectedShapes: string[];
  clipboard: Shape[];
  canvasSizePixels: CanvasSize;
}

/** The members an edit replaces and the undo step it records; null means the edit changes nothing. */
export interface DocumentEdit {
  patch: Partial<DocumentState>;
  entry?: HistoryEntry;
}

/** The document with an edit's patch laid over it, for edits applied one after another. */
export function withPatch<T extends DocumentState>(doc: T, edit: DocumentEdit | null): T {
  return edit ? { ...doc, ...edit.patch } : doc;
}
