// Edits of the selection: ids in the order in which they joined it. They
// never touch the history or the unsaved flag.
import type { DocumentEdit, DocumentState } from "./documentEdit";

/** Selects an id (any id is taken); additive toggles it. Null when nothing changes. */
export function selectShapeEdit(doc: DocumentState, id: string, additive = false): DocumentEdit | null {
  const selected = doc.selectedShapes.includes(id);
  if (selected && !additive) return null;
  if (selected) return { patch: { selectedShapes: doc.selectedShapes.filter((other) => other !== id) } };
  return { patch: { selectedShapes: additive ? [...doc.selectedShapes, id] : [id] } };
}

/** Selects every shape in stacking order, hidden and locked ones too. */
export function selectAllShapesEdit(doc: DocumentState): DocumentEdit {
  return { patch: { selectedShapes: doc.shapes.map((shape) => shape.id) } };
}

/** Empties the selection. */
export function clearSelectionEdit(): DocumentEdit {
  return { patch: { selectedShapes: [] } };
}
