import { describe, expect, it } from "vitest";
import type { Shape } from "../model/shape";
import { createDesignStore } from "./designStore";
import { runContextAction } from "./layerOrder";

const rect = (id: string, locked?: boolean): Shape =>
  ({ id, name: id, type: "rectangle", x: 0, y: 0, width: 50, height: 50, ...(locked === undefined ? {} : { locked }) }) as Shape;

function storeWith(shapes: Shape[], selected: string[]) {
  const store = createDesignStore();
  store.getState().loadDesign(shapes);
  for (const id of selected) store.getState().selectShape(id, true);
  return store;
}

describe("the lock entry", () => {
  // a, b and c; "lock" on the selection, then the locks after it and after its undo.
  it.each<[string, (boolean | undefined)[], string[], boolean[]]>([
    ["a mixed selection ends all locked", [true, false, undefined], ["a", "b", "c"], [true, true, true]],
    ["locked first, then free: all locked", [true, false, false], ["a", "b"], [true, true, false]],
    ["all locked: all unlocked", [true, true, false], ["a", "b"], [false, false, false]],
    ["none locked: all locked", [false, undefined, false], ["b", "c"], [false, true, true]],
  ])("%s", (_, locks, selected, after) => {
    const store = storeWith(["a", "b", "c"].map((id, i) => rect(id, locks[i])), selected);
    const before = store.getState().shapes.map((shape) => shape.locked === true);
    runContextAction("lock", store.getState());
    expect(store.getState().shapes.map((shape) => shape.locked === true)).toEqual(after);
    expect(store.getState().selectedShapes).toEqual(selected);
    store.getState().history.undo();
    expect(store.getState().shapes.map((shape) => shape.locked === true)).toEqual(before);
  });
});

describe("the layer moves", () => {
  // r1 at the bottom, r4 on top; the selection picked in the order given; the order after one and two presses.
  it.each<[string, string, string[], string, string]>([
    ["forward at the top", "bringForward", ["r4", "r3"], "r1 r2 r3 r4", "r1 r2 r3 r4"],
    ["forward in the middle", "bringForward", ["r3", "r2"], "r1 r4 r2 r3", "r1 r4 r2 r3"],
    ["forward at the bottom", "bringForward", ["r1", "r2"], "r3 r1 r2 r4", "r3 r4 r1 r2"],
    ["backward at the bottom", "sendBackward", ["r2", "r1"], "r1 r2 r3 r4", "r1 r2 r3 r4"],
    ["backward in the middle", "sendBackward", ["r2", "r3"], "r2 r3 r1 r4", "r2 r3 r1 r4"],
    ["backward at the top", "sendBackward", ["r4", "r3"], "r1 r3 r4 r2", "r3 r4 r1 r2"],
  ])("%s keeps the selected order", (_, action, selected, once, twice) => {
    const store = storeWith(["r1", "r2", "r3", "r4"].map((id) => rect(id)), selected);
    const order = () => store.getState().shapes.map((shape) => shape.id).join(" ");
    runContextAction(action, store.getState());
    expect(order()).toBe(once);
    runContextAction(action, store.getState());
    expect(order()).toBe(twice);
  });
});
