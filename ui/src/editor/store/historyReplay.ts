// Replaying history entries on the document: backwards for undo, forwards
// for redo. Replays record nothing; the store applies their result in one step.
import type { HistoryEntry } from "../model/history";
import { withPatch, type DocumentEdit, type DocumentState } from "./documentEdit";
import {
  moveShapesDownLayerEdit,
  moveShapesToLayerEdit,
  moveShapesUpLayerEdit,
  restoreLayerPositionsEdit,
} from "./layerOrderActions";
import {
  appendShapesEdit,
  deleteShapesEdit,
  restoreDeletedEdit,
  revertUpdateEdit,
  toggleFlagEdit,
  updateShapesEdit,
} from "./shapeEdits";

type Edit = (doc: DocumentState) => DocumentEdit | null;

// Applies edits one after another and returns the members they changed.
function runEdits(doc: DocumentState, edits: readonly Edit[]): Partial<DocumentState> {
  let current = doc;
  let patch: Partial<DocumentState> = {};
  for (const edit of edits) {
    const result = edit(current);
    current = withPatch(current, result);
    if (result) patch = { ...patch, ...result.patch };
  }
  return patch;
}

/** The document members that undoing the entry changes. */
export function replayBackward(doc: DocumentState, entry: HistoryEntry): Partial<DocumentState> {
  switch (entry.command) {
    case "add":
      return runEdits(doc, [(d) => deleteShapesEdit(d, entry.data.map((shape) => shape.id))]);
    case "update":
      return runEdits(doc, [(d) => revertUpdateEdit(d, entry.data)]);
    case "delete":
      return runEdits(doc, [(d) => restoreDeletedEdit(d, entry.data)]);
    // Each step is taken back in reverse order, so swaps with a shape that
    // moved in the same action come apart as they were made.
    case "layerUp":
      return runEdits(doc, [(d) => moveShapesDownLayerEdit(d, [...entry.data].reverse())]);
    case "layerDown":
      return runEdits(doc, [(d) => moveShapesUpLayerEdit(d, [...entry.data].reverse())]);
    case "layerTo":
      return runEdits(doc, [(d) => restoreLayerPositionsEdit(d, entry.data)]);
    case "toggleVisible":
      return runEdits(doc, [(d) => toggleFlagEdit(d, entry.data, "visible")]);
    case "toggleLocked":
      return runEdits(doc, [(d) => toggleFlagEdit(d, entry.data, "locked")]);
  }
}

/** The document members that redoing the entry changes. */
export function replayForward(doc: DocumentState, entry: HistoryEntry): Partial<DocumentState> {
  switch (entry.command) {
    case "add":
      return runEdits(doc, [(d) => appendShapesEdit(d, entry.data)]);
    case "update":
      return runEdits(doc, [(d) => updateShapesEdit(d, entry.data.map((item) => ({ id: item.id, props: item.update })))]);
    case "delete":
      return runEdits(doc, [(d) => deleteShapesEdit(d, entry.data.map((item) => item.shape.id))]);
    case "layerUp":
      return runEdits(doc, [(d) => moveShapesUpLayerEdit(d, entry.data)]);
    case "layerDown":
      return runEdits(doc, [(d) => moveShapesDownLayerEdit(d, entry.data)]);
    case "layerTo":
      return runEdits(
        doc,
        entry.data.map((item) => (d: DocumentState) => moveShapesToLayerEdit(d, [item.id], item.to)),
      );
    case "toggleVisible":
      return runEdits(doc, [(d) => toggleFlagEdit(d, entry.data, "visible")]);
    case "toggleLocked":
      return runEdits(doc, [(d) => toggleFlagEdit(d, entry.data, "locked")]);
  }
}
