import { describe, expect, it, vi } from "vitest";
import { UndoStack, type HistoryEntry, type UpdateItem } from "./history";

// A clock the test moves by hand.
function fakeClock(start = 1_000_000) {
  let time = start;
  return { now: () => time, advance: (ms: number) => (time += ms) };
}

const item = (id: string, fields: Record<string, number>, before = 0): UpdateItem => ({
  id,
  original: Object.fromEntries(Object.keys(fields).map((field) => [field, before])),
  update: fields,
});
const update = (items: UpdateItem[], mergeable?: boolean): HistoryEntry =>
  mergeable === undefined ? { command: "update", data: items } : { command: "update", data: items, mergeable };

describe("UndoStack", () => {
  it.each<[string, HistoryEntry, HistoryEntry, number, number]>([
    ["same shape and fields 1500 ms apart", update([item("a", { x: 1 })]), update([item("a", { x: 2 })]), 1500, 1],
    ["same shape and fields 1999 ms apart", update([item("a", { x: 1 })]), update([item("a", { x: 2 })]), 1999, 1],
    ["same shape and fields 2000 ms apart", update([item("a", { x: 1 })]), update([item("a", { x: 2 })]), 2000, 2],
    ["same shape and fields 2500 ms apart", update([item("a", { x: 1 })]), update([item("a", { x: 2 })]), 2500, 2],
    ["x, then x and y", update([item("a", { x: 1 })]), update([item("a", { x: 2, y: 2 })]), 100, 2],
    ["x and y, then x", update([item("a", { x: 1, y: 1 })]), update([item("a", { x: 2 })]), 100, 2],
    ["shape A, then A and B", update([item("a", { x: 1 })]), update([item("a", { x: 2 }), item("b", { x: 2 })]), 100, 2],
    ["the first not mergeable", update([item("a", { x: 1 })], false), update([item("a", { x: 2 })]), 100, 2],
    ["the second not mergeable", update([item("a", { x: 1 })]), update([item("a", { x: 2 })], false), 100, 2],
    ["an explicitly mergeable pair", update([item("a", { x: 1 })], true), update([item("a", { x: 2 })], true), 100, 1],
    ["an update after a toggle", { command: "toggleVisible", data: ["a"] }, update([item("a", { x: 2 })]), 100, 2],
    ["two toggles", { command: "toggleLocked", data: ["a"] }, { command: "toggleLocked", data: ["a"] }, 100, 2],
  ])("%s gives the right number of entries", (_, first, second, gap, entries) => {
    const clock = fakeClock();
    const stack = new UndoStack(100, () => {}, clock.now);
    stack.push(first);
    clock.advance(gap);
    stack.push(second);
    expect(stack.length).toBe(entries);
  });

  it("keeps the values before the first change and after the last, and stays open for more", () => {
    const clock = fakeClock();
    const stack = new UndoStack(100, () => {}, clock.now);
    stack.push(update([item("a", { x: 10 }, 0), item("b", { x: 10 }, 5)], false));
    clock.advance(3000);
    stack.push(update([item("a", { x: 1 }, 0), item("b", { x: 1 }, 5)]));
    // Every step within the window of the one before extends the run, however long it lasts.
    for (let step = 2; step <= 6; step++) {
      clock.advance(1500);
      stack.push(update([item("b", { x: step }, step - 1), item("a", { x: step }, step - 1)]));
    }
    expect(stack.entries).toEqual([
      update([item("a", { x: 10 }, 0), item("b", { x: 10 }, 5)], false),
      { command: "update", data: [{ id: "b", original: { x: 5 }, update: { x: 6 } }, { id: "a", original: { x: 0 }, update: { x: 6 } }] },
    ]);
  });

  it("ignores entries without data and calls nothing for them", () => {
    const onChange = vi.fn();
    const stack = new UndoStack(100, onChange);
    stack.push({ command: "layerUp", data: [] });
    expect(stack.length).toBe(0);
    expect(onChange).not.toHaveBeenCalled();
  });

  it("calls back on every recorded push and merge, not on silent pushes, pop or clear", () => {
    const clock = fakeClock();
    const onChange = vi.fn();
    const stack = new UndoStack(100, onChange, clock.now);
    stack.push(update([item("a", { x: 1 })]));
    stack.push(update([item("a", { x: 2 })]));
    stack.push(update([item("a", { x: 3 })]), false);
    stack.pop();
    stack.clear();
    expect(onChange).toHaveBeenCalledTimes(2);
  });

  it("never merges the push after a pop, even within the window", () => {
    const clock = fakeClock();
    const stack = new UndoStack(100, () => {}, clock.now);
    stack.push(update([item("a", { x: 1 })]));
    stack.push(update([item("a", { y: 1 })]));
    stack.pop();
    expect(stack.lastChangeTime).toBe(0);
    clock.advance(10);
    stack.push(update([item("a", { x: 2 })]));
    expect(stack.length).toBe(2);
  });

  it("empties itself on clear and resets the time of the last change", () => {
    const stack = new UndoStack(100, () => {});
    stack.push(update([item("a", { x: 1 })]));
    stack.clear();
    expect([stack.length, stack.lastChangeTime]).toEqual([0, 0]);
  });

  it("does not merge a silent push, but the next change can merge into it", () => {
    const clock = fakeClock();
    const stack = new UndoStack(100, () => {}, clock.now);
    stack.push(update([item("a", { x: 1 })]));
    stack.push(update([item("a", { x: 2 })]), false);
    expect(stack.length).toBe(2);
    clock.advance(500);
    stack.push(update([item("a", { x: 3 })]));
    expect(stack.length).toBe(2);
  });

  it("drops the oldest entries past its limit", () => {
    const stack = new UndoStack(100, () => {});
    for (let n = 1; n <= 101; n++) stack.push({ command: "toggleLocked", data: [`s${n}`] });
    expect(stack.length).toBe(100);
    expect(stack.entries[0].data).toEqual(["s2"]);
    expect(stack.entries[99].data).toEqual(["s101"]);
  });
});
