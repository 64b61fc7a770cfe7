// The undo history: entries of the document store's recorded actions on a
// bounded stack. Consecutive updates of the same fields of the same shapes
// less than 2000 ms apart fold into one entry, so a slider movement or a
// number typed key by key is one undo step.
import type { Shape, ShapeProps } from "./shape";

/** How long after a change the next one may still fold into it, in ms. */
export const MERGE_WINDOW_MS = 2000;

/** Entries the document store keeps before it drops the oldest. */
export const HISTORY_LIMIT = 100;

/** Milliseconds of the wall clock; injectable so that tests can set the time. */
export type Clock = () => number;

/** One shape's change: its fields before (a field the record lacked is absent) and after. */
export interface UpdateItem {
  id: string;
  original: ShapeProps;
  update: ShapeProps;
}

/** One deleted shape with its place in the stacking order before the deletion. */
export interface DeleteItem {
  index: number;
  shape: Shape;
}

/** One shape moved to a position; `from` is -1 when the id named no shape. */
export interface LayerToItem {
  id: string;
  from: number;
  to: number;
}

/** One undo step. */
export type HistoryEntry =
  | { command: "add"; data: Shape[] }
  | { command: "update"; data: UpdateItem[]; mergeable?: boolean }
  | { command: "delete"; data: DeleteItem[] }
  | { command: "layerUp" | "layerDown"; data: string[] }
  | { command: "layerTo"; data: LayerToItem[] }
  | { command: "toggleVisible" | "toggleLocked"; data: string[] };

export type HistoryCommand = HistoryEntry["command"];

type UpdateEntry = Extract<HistoryEntry, { command: "update" }>;

// The items of an update by shape id, so that comparing two updates of
// thousands of shapes costs one look-up per item.
function itemsById(items: readonly UpdateItem[]): Map<string, UpdateItem> {
  return new Map(items.map((item) => [item.id, item]));
}

// Every item of `a` has an item of `b` with the same id whose update holds
// all of the fields of the item of `a`.
function fieldsCoveredBy(a: readonly UpdateItem[], b: ReadonlyMap<string, UpdateItem>): boolean {
  return a.every((item) => {
    const other = b.get(item.id);
    return other !== undefined && Object.keys(item.update).every((field) => Object.hasOwn(other.update, field));
  });
}

/** True when two update entries concern the same shapes and the same fields. */
export function sameShapesAndFields(a: readonly UpdateItem[], b: readonly UpdateItem[]): boolean {
  return fieldsCoveredBy(a, itemsById(b)) && fieldsCoveredBy(b, itemsById(a));
}

/** A bounded stack of entries, the newest last. */
export class UndoStack {
  readonly limit: number;
  private readonly onChange: () => void;
  private readonly now: Clock;
  private items: HistoryEntry[] = [];
  private lastChange: number;

  constructor(limit: number, onChange: () => void, now: Clock = Date.now) {
    this.limit = limit;
    this.onChange = onChange;
    this.now = now;
    this.lastChange = now();
  }

  /** The number of entries. */
  get length(): number {
    return this.items.length;
  }

  /** The entries, oldest first. */
  get entries(): readonly HistoryEntry[] {
    return this.items;
  }

  /** Time of the last push or merge in ms; 0 after pop and clear, so nothing merges then. */
  get lastChangeTime(): number {
    return this.lastChange;
  }

  /** Records an entry, folding it into the newest one when the merge rule holds. */
  push(entry: HistoryEntry, notify = true): void {
    if (!Array.isArray(entry.data) || entry.data.length === 0) return;
    const now = this.now();
    const last = this.items[this.items.length - 1];
    if (notify && this.canMerge(entry, last, now)) {
      const previous = itemsById((last as UpdateEntry).data);
      const data = (entry as UpdateEntry).data.map((item) => ({
        id: item.id,
        original: previous.get(item.id)!.original,
        update: item.update,
      }));
      // The merged entry carries no mergeable flag, so it stays open for the next change.
      this.items[this.items.length - 1] = { command: "update", data };
      this.lastChange = now;
      this.onChange();
      return;
    }
    if (this.items.length >= this.limit) this.items.splice(0, this.items.length - this.limit + 1);
    this.items.push(entry);
    this.lastChange = now;
    if (notify) this.onChange();
  }

  /** Removes and returns the newest entry; the next push will not merge. */
  pop(): HistoryEntry | undefined {
    this.lastChange = 0;
    return this.items.pop();
  }

  /** Removes every entry without calling the change callback. */
  clear(): void {
    this.items = [];
    this.lastChange = 0;
  }

  private canMerge(entry: HistoryEntry, last: HistoryEntry | undefined, now: number): boolean {
    return (
      last !== undefined &&
      entry.command === "update" &&
      entry.mergeable !== false &&
      last.command === "update" &&
      last.mergeable !== false &&
      this.lastChange !== 0 &&
      now - this.lastChange < MERGE_WINDOW_MS &&
      sameShapesAndFields(last.data, entry.data)
    );
  }
}
