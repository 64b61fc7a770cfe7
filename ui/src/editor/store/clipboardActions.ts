// Copy, paste and duplicate. Copies get new ids and the next free automatic
// names, and always start visible. Their undo step holds the copies
// themselves, not copies of them: no edit changes a record in place (it makes
// a new one), and a redo appends copies of the recorded ones.
import { v4 as uuidv4 } from "uuid";
import type { Shape } from "../model/shape";
import { shapeNamer, usedShapeNames } from "../model/shapeNames";
import type { DocumentEdit, DocumentState } from "./documentEdit";

/** How far a paste lands from a copied shape still in the document, px on each axis. */
export const PASTE_OFFSET = 5;

/** How far a duplicate lands from its shape, px on each axis. */
export const DUPLICATE_OFFSET = 10;

// A copy of a record under a new id and name, shifted by the offset.
function copyOf(shape: Shape, nameOf: (type: unknown) => string, offset: number): Shape {
  return {
    ...shape,
    id: uuidv4(),
    name: nameOf(shape.type),
    visible: true,
    x: shape.x + offset,
    y: shape.y + offset,
  };
}

/** The clipboard becomes the selected shapes in stacking order. */
export function copyShapesEdit(doc: DocumentState): DocumentEdit {
  const selected = new Set(doc.selectedShapes);
  return { patch: { clipboard: doc.shapes.filter((shape) => selected.has(shape.id)) } };
}

/**
 * Pastes the clipboard on top: a copy lands 5 px down and right of its shape
 * when that shape is in the document, else at its recorded place. The
 * clipboard then holds the copies, so the next paste lands further on.
 */
export function pasteShapesEdit(doc: DocumentState): DocumentEdit | null {
  if (doc.clipboard.length === 0) return null;
  const nameOf = shapeNamer(usedShapeNames(doc.shapes));
  const present = new Set(doc.shapes.map((shape) => shape.id));
  const copies = doc.clipboard.map((shape) => copyOf(shape, nameOf, present.has(shape.id) ? PASTE_OFFSET : 0));
  return {
    patch: {
      shapes: [...doc.shapes, ...copies],
      selectedShapes: copies.map((shape) => shape.id),
      clipboard: copies,
    },
    entry: { command: "add", data: copies },
  };
}

/** Duplicates the listed shapes on top, 10 px down and right; null when none is in the document. */
export function duplicateShapesEdit(doc: DocumentState, ids: readonly string[]): DocumentEdit | null {
  const listed = new Set(ids);
  const originals = doc.shapes.filter((shape) => listed.has(shape.id));
  if (originals.length === 0) return null;
  const nameOf = shapeNamer(usedShapeNames(doc.shapes));
  const copies = originals.map((shape) => copyOf(shape, nameOf, DUPLICATE_OFFSET));
  return {
    patch: { shapes: [...doc.shapes, ...copies], selectedShapes: copies.map((shape) => shape.id) },
    entry: { command: "add", data: copies },
  };
}
