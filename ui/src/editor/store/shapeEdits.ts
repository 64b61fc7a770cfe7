// Edits that add, change, delete, hide and lock shapes.
import { v4 as uuidv4 } from "uuid";
import { applyFieldRule } from "../model/fieldRule";
import type { UpdateItem } from "../model/history";
import { kindTrait, shapeDefaults } from "../model/kinds";
import type { Shape, ShapeProps, ShapeType } from "../model/shape";
import { nextShapeName, usedShapeNames } from "../model/shapeNames";
import { gridFollowingBox } from "../model/tableStructure";
import type { DocumentEdit, DocumentState } from "./documentEdit";

/** One requested change: fields for the shape with the id. */
export interface ShapeChange {
  id: string;
  props: ShapeProps;
}

const isTextKind = (type: unknown) => kindTrait(type, "isText") === true;
const isBlank = (value: unknown) => value === undefined || value === null || value === "";

// Font family and size of the topmost text or path text, each only when set, for a new text.
function inheritedFont(shapes: readonly Shape[]): ShapeProps {
  let source: Shape | undefined;
  for (let i = shapes.length - 1; i >= 0 && !source; i--) if (isTextKind(shapes[i].type)) source = shapes[i];
  if (!source) return {};
  const font: ShapeProps = {};
  if (!isBlank(source.fontFamily)) font.fontFamily = source.fontFamily;
  if (!isBlank(source.fontSize) && source.fontSize !== 0) font.fontSize = source.fontSize;
  return font;
}

/** Adds one shape of the kind on top, centred on the label or 5 px below the top shape, and selects it. */
export function addShapeEdit(doc: DocumentState, kind: ShapeType, given: ShapeProps = {}): DocumentEdit & { id: string } {
  const inherited = isTextKind(kind) && isBlank(given.fontFamily) ? inheritedFont(doc.shapes) : {};
  const merged: ShapeProps = { ...structuredClone(shapeDefaults(kind)), ...given, ...inherited };
  const id = isBlank(given.id) ? uuidv4() : (given.id as string);
  const x = isBlank(given.x) ? doc.canvasSizePixels.width / 2 : given.x;
  const top = doc.shapes[doc.shapes.length - 1];
  let y = given.y;
  if (isBlank(y)) {
    y = top
      ? (top.y as number) + (top.height as number) / 2 + (merged.height as number) / 2 + 5
      : doc.canvasSizePixels.height / 2;
  }
  const name =
    typeof given.name === "string" && given.name.trim() !== ""
      ? given.name
      : nextShapeName(kind, usedShapeNames(doc.shapes));
  // Identity first, then the fields in their default order.
  const shape = { id, name, type: kind, ...merged } as Shape;
  Object.assign(shape, { id, name, type: kind, x, y });
  return {
    id,
    patch: { shapes: [...doc.shapes, shape], selectedShapes: [id] },
    entry: { command: "add", data: [{ ...shape }] },
  };
}

/** Joins the changes per id, later fields replacing earlier ones. */
function combineChanges(changes: readonly ShapeChange[]): Map<string, ShapeProps> {
  const combined = new Map<string, ShapeProps>();
  for (const change of changes) {
    if (!change || change.props === null || typeof change.props !== "object") continue;
    // A shape's only change is taken as it is (it is never written to): a drop of thousands changes each once.
    const earlier = combined.get(change.id);
    combined.set(change.id, earlier ? { ...earlier, ...change.props } : change.props);
  }
  return combined;
}

/**
 * Changes fields of shapes. Every field passes the numeric-field rule of the
 * shape's kind; refused fields are left out. A table given a new width or
 * height without its lengths has its columns or rows scaled to it. Null when
 * nothing was accepted.
 */
export function updateShapesEdit(doc: DocumentState, changes: readonly ShapeChange[], mergeable = true): DocumentEdit | null {
  const combined = combineChanges(changes);
  const items: UpdateItem[] = [];
  const shapes = doc.shapes.map((shape) => {
    const props = combined.get(shape.id);
    if (!props) return shape;
    const original: ShapeProps = {};
    const update: ShapeProps = {};
    let accepted = false;
    for (const field in props) {
      if (!Object.hasOwn(props, field)) continue;
      const verdict = applyFieldRule(shape.type, field, props[field]);
      if (!verdict.accepted) continue;
      if (Object.hasOwn(shape, field)) original[field] = shape[field];
      update[field] = verdict.value;
      accepted = true;
    }
    if (!accepted) return shape;
    if (kindTrait(shape.type, "sizedByGrid") === true) {
      for (const [field, lengths] of Object.entries(gridFollowingBox(shape, update))) {
        if (Object.hasOwn(shape, field)) original[field] = shape[field];
        update[field] = lengths;
      }
    }
    items.push({ id: shape.id, original, update });
    return { ...shape, ...update };
  });
  if (items.length === 0) return null;
  return { patch: { shapes }, entry: { command: "update", mergeable, data: items } };
}

/**
 * Takes an update back: the fields return to their values before it, and a
 * field the record lacked before it is removed again.
 */
export function revertUpdateEdit(doc: DocumentState, items: readonly UpdateItem[]): DocumentEdit | null {
  const byId = new Map(items.map((item) => [item.id, item]));
  let changed = false;
  const shapes = doc.shapes.map((shape) => {
    const item = byId.get(shape.id);
    if (!item) return shape;
    const next: Shape = { ...shape };
    for (const [field, value] of Object.entries(item.original)) {
      const verdict = applyFieldRule(shape.type, field, value);
      if (verdict.accepted) next[field] = verdict.value;
    }
    for (const field of Object.keys(item.update)) {
      if (!Object.hasOwn(item.original, field)) delete next[field];
    }
    changed = true;
    return next;
  });
  return changed ? { patch: { shapes } } : null;
}

/** Removes the listed shapes (they also leave the selection); null when none is in the document. */
export function deleteShapesEdit(doc: DocumentState, ids: readonly string[]): DocumentEdit | null {
  const doomed = new Set(ids);
  const items = doc.shapes.flatMap((shape, index) => (doomed.has(shape.id) ? [{ index, shape: { ...shape } }] : []));
  if (items.length === 0) return null;
  return {
    patch: {
      shapes: doc.shapes.filter((shape) => !doomed.has(shape.id)),
      selectedShapes: doc.selectedShapes.filter((id) => !doomed.has(id)),
    },
    entry: { command: "delete", data: items },
  };
}

/** Puts deleted shapes back at their places, lowest place first, and selects them. */
export function restoreDeletedEdit(doc: DocumentState, items: readonly { index: number; shape: Shape }[]): DocumentEdit {
  const shapes = [...doc.shapes];
  const sorted = [...items].sort((a, b) => a.index - b.index);
  for (const item of sorted) {
    shapes.splice(Math.min(Math.max(item.index, 0), shapes.length), 0, { ...item.shape });
  }
  return { patch: { shapes, selectedShapes: sorted.map((item) => item.shape.id) } };
}

/** Appends recorded shapes on top exactly as they were recorded and selects them. */
export function appendShapesEdit(doc: DocumentState, records: readonly Shape[]): DocumentEdit {
  const copies = records.map((record) => ({ ...record }));
  return { patch: { shapes: [...doc.shapes, ...copies], selectedShapes: copies.map((shape) => shape.id) } };
}

// What a missing flag counts as: a shape without `visible` is shown, one without `locked` is free.
const flagDefaults = { visible: true, locked: false } as const;

/** Flips `visible` or `locked` of every listed shape, each on its own. */
export function toggleFlagEdit(doc: DocumentState, ids: readonly string[], flag: "visible" | "locked"): DocumentEdit {
  const listed = new Set(ids);
  const shapes = doc.shapes.map((shape) =>
    listed.has(shape.id) ? { ...shape, [flag]: !(shape[flag] ?? flagDefaults[flag]) } : shape,
  );
  return {
    patch: { shapes },
    entry: { command: flag === "visible" ? "toggleVisible" : "toggleLocked", data: [...ids] },
  };
}
