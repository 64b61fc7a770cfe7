// The checks a list of records passes before it becomes the open document.
// Records are taken as they are: completing them is the content loader's job.
import { movedRecord } from "../model/movedRecords";
import { isShapeType, type Shape } from "../model/shape";
import { shapesById } from "../model/shapeLookup";

const isFiniteNumber = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

// The checks in order, each with the warning that names it.
const shapeChecks: readonly [test: (shape: Record<string, unknown>) => boolean, warning: string][] = [
  [(s) => typeof s.id === "string" && s.id !== "", "loadDesign: Shape missing or invalid id:"],
  [(s) => isShapeType(s.type), "loadDesign: Shape missing or invalid type:"],
  [(s) => isFiniteNumber(s.x), "loadDesign: Shape has invalid x position:"],
  [(s) => isFiniteNumber(s.y), "loadDesign: Shape has invalid y position:"],
  [(s) => isFiniteNumber(s.width) && s.width > 0, "loadDesign: Shape has invalid width:"],
  [(s) => isFiniteNumber(s.height) && s.height > 0, "loadDesign: Shape has invalid height:"],
];

/** The records that may be loaded; the others are dropped with a console warning each. */
export function validDesignShapes(input: unknown): Shape[] {
  let list: unknown[];
  if (Array.isArray(input)) list = input;
  else {
    console.error("loadDesign: Invalid shapes parameter, expected array but got:", typeof input, input);
    list = [];
  }
  const kept: Shape[] = [];
  for (const element of list) {
    if (element === null || typeof element !== "object" || Array.isArray(element)) {
      console.warn("loadDesign: Skipping invalid shape:", element);
      continue;
    }
    const failed = shapeChecks.find(([test]) => !test(element as Record<string, unknown>));
    if (failed) {
      console.warn(failed[1], element);
      continue;
    }
    kept.push(element as Shape);
  }
  const dropped = list.length - kept.length;
  if (dropped > 0) console.warn(`loadDesign: Filtered out ${dropped} invalid shapes, keeping ${kept.length} valid ones`);
  return kept;
}

// Whether two values read from JSON are the same: numbers, texts, flags, null, lists and member objects.
function sameValue(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (a === null || b === null || typeof a !== "object" || typeof b !== "object") return false;
  if (Array.isArray(a)) return Array.isArray(b) && a.length === b.length && a.every((entry, i) => sameValue(entry, b[i]));
  if (Array.isArray(b)) return false;
  const keysOfA = Object.keys(a);
  if (keysOfA.length !== Object.keys(b).length) return false;
  const membersOfB = b as Record<string, unknown>;
  return keysOfA.every((key) => Object.hasOwn(membersOfB, key) && sameValue((a as Record<string, unknown>)[key], membersOfB[key]));
}

// Whether two records read from JSON are the same but for their place (`x`, `y`). One pass over each, without
// lists of keys: an open compares every field of thousands of records.
function sameButPlace(loaded: Shape, held: Shape): boolean {
  let fields = 0;
  for (const key in loaded) {
    fields++;
    if (key === "x" || key === "y") continue;
    const value = loaded[key];
    if (value === held[key] && value !== undefined) continue;
    if (!Object.hasOwn(held, key) || !sameValue(value, held[key])) return false;
  }
  for (const _key in held) fields--;
  return fields === 0;
}

/**
 * The loaded records, each one equal to the open document's record of its id
 * replaced by that record: opening a design again (or one that shares most of
 * its shapes) then leaves the canvas nodes of the unchanged shapes alone. A
 * record that differs from the held one only in its place is the held one
 * moved (its members shared), so the canvas can move its node as an edit
 * that moves shapes does, instead of building the shape again.
 */
export function withUnchangedRecordsKept(loaded: Shape[], current: readonly Shape[]): Shape[] {
  if (current.length === 0) return loaded;
  const byId = shapesById(current);
  return loaded.map((shape) => {
    const held = byId.get(shape.id);
    if (held === undefined || !sameButPlace(shape, held)) return shape;
    return shape.x === held.x && shape.y === held.y ? held : movedRecord(held, shape.x, shape.y);
  });
}
