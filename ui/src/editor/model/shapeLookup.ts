// Look-ups over the document's lists by id. The store replaces a list
// whenever it changes and never changes one in place, so a table made for
// one list object holds for as long as that object is in use: a gesture
// that asks thousands of times pays for one table.
import type { Shape } from "./shape";

const shapeTables = new WeakMap<readonly Shape[], ReadonlyMap<string, Shape>>();
const idSets = new WeakMap<readonly string[], ReadonlySet<string>>();

/** The shapes of a list by id; of two records with one id the first counts, as a search from the bottom finds it. */
export function shapesById(shapes: readonly Shape[]): ReadonlyMap<string, Shape> {
  let table = shapeTables.get(shapes);
  if (!table) {
    const byId = new Map<string, Shape>();
    for (const shape of shapes) if (!byId.has(shape.id)) byId.set(shape.id, shape);
    shapeTables.set(shapes, byId);
    table = byId;
  }
  return table;
}

/** The ids of a list (a selection) as a set. */
export function idSetOf(ids: readonly string[]): ReadonlySet<string> {
  let set = idSets.get(ids);
  if (!set) {
    set = new Set(ids);
    idSets.set(ids, set);
  }
  return set;
}

// The last selection asked about: the canvas's handles, the toolbar and the panel all ask for the same one.
let lastSelection: { shapes: readonly Shape[]; ids: readonly string[]; records: readonly Shape[] } | null = null;

/** The records of the selected ids in stacking order, the backmost first. Callers must not change the list. */
export function selectedRecords(shapes: readonly Shape[], ids: readonly string[]): readonly Shape[] {
  if (lastSelection && lastSelection.shapes === shapes && lastSelection.ids === ids) return lastSelection.records;
  let records: readonly Shape[];
  if (ids.length === 0) records = [];
  else {
    const chosen = idSetOf(ids);
    records = shapes.filter((shape) => chosen.has(shape.id));
  }
  lastSelection = { shapes, ids, records };
  return records;
}
