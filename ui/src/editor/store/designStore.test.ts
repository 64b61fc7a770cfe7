import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from "vitest";
import { validate as isUuid, version as uuidVersion } from "uuid";
import type { Shape } from "../model/shape";
import { createDesignStore, type DesignState } from "./designStore";

// A store on a clock the test moves by hand, with a 200 x 100 px label.
function makeStore() {
  let time = 5_000_000;
  const store = createDesignStore({ now: () => time });
  store.getState().setCanvasSizePixels({ width: 200, height: 100, scale: 1 });
  return { store, state: () => store.getState(), advance: (ms: number) => (time += ms) };
}

// A store holding plain rectangles A, B, C, ... (bottom first), loaded without history.
function storeWith(...ids: string[]) {
  const harness = makeStore();
  harness.state().loadDesign(ids.map((id, n) => rect(id, { x: 10 * n, y: 10 * n })));
  return harness;
}

const rect = (id: string, fields: Partial<Shape> = {}): Shape =>
  ({ id, name: id, type: "rectangle", x: 0, y: 0, width: 50, height: 50, visible: true, locked: false, ...fields }) as Shape;
const order = (state: DesignState) => state.shapes.map((shape) => shape.id);
const byId = (state: DesignState, id: string) => state.shapes.find((shape) => shape.id === id)!;
const isV4 = (id: string) => isUuid(id) && uuidVersion(id) === 4;

let warn: MockInstance;
let error: MockInstance;
beforeEach(() => {
  warn = vi.spyOn(console, "warn").mockImplementation(() => {});
  error = vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe("addShape", () => {
  it("adds a default shape centred on an empty label, selects it and records it", () => {
    const { state } = makeStore();
    const id = state().addShape("rectangle");
    const [shape] = state().shapes;
    expect(isV4(id)).toBe(true);
    expect(shape).toMatchObject({ id, name: "type.rectangle 1", type: "rectangle", x: 100, y: 50, width: 50, cornerRadius: 0 });
    expect(Object.keys(shape).slice(0, 3)).toEqual(["id", "name", "type"]);
    expect(state().selectedShapes).toEqual([id]);
    expect(state().hasUnsavedChanges).toBe(true);
    expect(state().history.past.entries).toEqual([{ command: "add", data: [shape] }]);
    expect(state().history.past.entries[0].data[0]).not.toBe(shape);
  });

  it("places a shape without y 5 px below the top shape", () => {
    const { state } = makeStore();
    state().addShape("rectangle", { y: 100, height: 40 });
    state().addShape("circle", { height: 20 });
    expect(state().shapes[1].y).toBe(135);
  });

  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ["inherits family and size over a given size", { fontSize: 30 }, { fontFamily: "Oswald", fontSize: 20 }],
    ["inherits nothing when a family is given", { fontFamily: "Arial" }, { fontFamily: "Arial", fontSize: 12 }],
  ])("a new text %s from the topmost text", (_, given, font) => {
    const { state } = makeStore();
    state().addShape("path-text", { fontFamily: "Oswald", fontSize: 20 });
    state().addShape("rectangle");
    state().addShape("text", given);
    expect(state().shapes[2]).toMatchObject(font);
  });

  it("inherits only a font size that is set", () => {
    const { state } = makeStore();
    state().addShape("text", { fontFamily: "Manrope", fontSize: 0 });
    state().addShape("text");
    expect(state().shapes[1]).toMatchObject({ fontFamily: "Manrope", fontSize: 12 });
  });

  it.each<[unknown, string]>([
    ["Logo", "Logo"],
    ["   ", "type.circle 2"],
    [undefined, "type.circle 2"],
  ])("names a shape given the name %j %s", (name, result) => {
    const { state } = makeStore();
    state().addShape("circle");
    state().addShape("circle", { name });
    expect(state().shapes[1].name).toBe(result);
  });

  it("takes given values as they are and records nothing without record", () => {
    const { state } = makeStore();
    state().addShape("line", { id: "mine", x: "7", height: 10 }, false);
    expect(state().shapes[0]).toMatchObject({ id: "mine", x: "7", height: 10 });
    expect([state().hasUnsavedChanges, state().history.canUndo()]).toEqual([false, false]);
  });

  it("gives new shapes records of their own, apart from the shared defaults", () => {
    const { state } = makeStore();
    state().addShape("table");
    state().addShape("table");
    const [first, second] = state().shapes;
    expect(first.cells).not.toBe(second.cells);
    expect(Object.isFrozen(first.cells)).toBe(false);
  });
});

describe("updateShapes", () => {
  it("applies the numeric-field rule and records what it applied", () => {
    const { state } = storeWith("A");
    state().updateShapes([{ id: "A", props: { width: 0, rotation: "abc", x: " 12 ", fill: "#ff0000", extra: 1 } }]);
    expect(byId(state(), "A")).toMatchObject({ width: 2.01, x: 12, fill: "#ff0000", extra: 1 });
    expect(byId(state(), "A")).not.toHaveProperty("rotation");
    expect(state().history.past.entries).toEqual([
      {
        command: "update",
        mergeable: true,
        data: [{ id: "A", original: { width: 50, x: 0 }, update: { width: 2.01, x: 12, fill: "#ff0000", extra: 1 } }],
      },
    ]);
  });

  it("does nothing at all when every field is refused", () => {
    const { store, state } = makeStore();
    state().addShape("line", {}, false);
    const listener = vi.fn();
    store.subscribe(listener);
    state().updateShapes([{ id: state().shapes[0].id, props: { height: 10 } }]);
    expect(listener).not.toHaveBeenCalled();
    expect([state().hasUnsavedChanges, state().history.canUndo()]).toEqual([false, false]);
  });

  it("joins several changes of one id into one item and keeps the others in stacking order", () => {
    const { state } = storeWith("A", "B");
    state().updateShapes([
      { id: "B", props: { x: 1 } },
      { id: "A", props: { y: 2 } },
      { id: "B", props: { x: 3, y: 4 } },
      { id: "nobody", props: { x: 9 } },
    ]);
    const entry = state().history.past.entries[0];
    expect(entry.data).toEqual([
      { id: "A", original: { y: 0 }, update: { y: 2 } },
      { id: "B", original: { x: 10, y: 10 }, update: { x: 3, y: 4 } },
    ]);
  });

  it("counts a value equal to the current one as a change and leaves the selection", () => {
    const { state } = storeWith("A");
    state().selectShape("A");
    state().updateShapes([{ id: "A", props: { x: 0 } }], true, false);
    expect(state().history.past.entries[0]).toMatchObject({ command: "update", mergeable: false });
    expect([state().hasUnsavedChanges, state().selectedShapes]).toEqual([true, ["A"]]);
  });

  it("scales a table's columns and rows to a width and height typed for it, in one undo step", () => {
    const { state } = makeStore();
    const table = { id: "T", name: "T", type: "table", x: 90, y: 20, width: 180, height: 40, rows: 2, cols: 3,
      rowHeights: [20, 20], colWidths: [60, 60, 60] } as Shape;
    state().loadDesign([table]);
    state().updateShapes([{ id: "T", props: { width: 211.65, height: 86.93 } }]);
    const sized = byId(state(), "T");
    expect(sized.colWidths).toEqual([70.55, 70.55, 70.55].map((w) => expect.closeTo(w, 9)));
    expect(sized.rowHeights).toEqual([43.465, 43.465].map((h) => expect.closeTo(h, 9)));
    state().history.undo();
    expect(byId(state(), "T")).toMatchObject({ width: 180, height: 40, rowHeights: [20, 20], colWidths: [60, 60, 60] });
  });

  it("notifies once per action, with the history step published in the same change", () => {
    const { store, state } = storeWith("A");
    const seen: [number, number][] = [];
    store.subscribe((next) => seen.push([next.historyVersion, next.shapes[0].x]));
    const version = state().historyVersion;
    state().updateShapes([{ id: "A", props: { x: 5 } }]);
    expect(seen).toEqual([[version + 1, 5]]);
  });
});

describe("deleteShapes", () => {
  it("removes shapes and their ids from the selection", () => {
    const { state } = storeWith("A", "B", "C");
    state().selectAllShapes();
    state().deleteShapes(["C", "A"]);
    expect([order(state()), state().selectedShapes]).toEqual([["B"], ["B"]]);
    expect(state().history.past.entries[0]).toEqual({
      command: "delete",
      data: [{ index: 0, shape: rect("A") }, { index: 2, shape: rect("C", { x: 20, y: 20 }) }],
    });
  });

  it("changes and records nothing for ids that are not in the document", () => {
    const { state } = storeWith("A");
    state().deleteShapes(["Z"]);
    expect([order(state()), state().hasUnsavedChanges, state().history.canUndo()]).toEqual([["A"], false, false]);
  });

  it("deletes locked shapes too", () => {
    const { state } = makeStore();
    state().loadDesign([rect("A", { locked: true })]);
    state().deleteShapes(["A"]);
    expect(state().shapes).toEqual([]);
  });
});

describe("selection", () => {
  it.each<[string, string[], string, boolean, string[]]>([
    ["a selected id, additive, leaves", ["A", "B"], "A", true, ["B"]],
    ["a selected id, not additive, changes nothing", ["A", "B"], "A", false, ["A", "B"]],
    ["a new id, additive, is appended", ["B"], "A", true, ["B", "A"]],
    ["a new id, not additive, replaces", ["A", "B"], "C", false, ["C"]],
    ["any id is taken", [], "no-such-shape", false, ["no-such-shape"]],
  ])("selectShape: %s", (_, before, id, additive, after) => {
    const { store, state } = storeWith("A", "B", "C");
    for (const selected of before) state().selectShape(selected, true);
    const listener = vi.fn();
    store.subscribe(listener);
    state().selectShape(id, additive);
    expect(state().selectedShapes).toEqual(after);
    expect(listener).toHaveBeenCalledTimes(before.join() === after.join() ? 0 : 1);
  });

  it("selects every shape in stacking order, hidden and locked ones too, and clears", () => {
    const { state } = makeStore();
    state().loadDesign([rect("A", { visible: false }), rect("B", { locked: true }), rect("C")]);
    state().selectShape("C");
    state().selectAllShapes();
    expect(state().selectedShapes).toEqual(["A", "B", "C"]);
    state().clearSelection();
    expect(state().selectedShapes).toEqual([]);
    expect([state().hasUnsavedChanges, state().history.canUndo()]).toEqual([false, false]);
  });
});

describe("clipboard", () => {
  it("copies the selection in stacking order and pastes it 5 px further each time", () => {
    const { state } = makeStore();
    state().loadDesign([
      rect("A", { name: "type.rectangle 1", x: 10, y: 20 }),
      rect("B", { name: "type.rectangle 3", x: 30, y: 40, locked: true, visible: false }),
    ]);
    state().selectShape("B");
    state().selectShape("A", true);
    state().copyShapes();
    expect(state().clipboard.map((shape) => shape.id)).toEqual(["A", "B"]);

    state().pasteShapes();
    state().pasteShapes();
    const pasted = state().shapes.slice(2);
    expect(pasted.map(({ name, x, y, visible, locked }) => ({ name, x, y, visible, locked }))).toEqual([
      { name: "type.rectangle 2", x: 15, y: 25, visible: true, locked: false },
      { name: "type.rectangle 4", x: 35, y: 45, visible: true, locked: true },
      { name: "type.rectangle 5", x: 20, y: 30, visible: true, locked: false },
      { name: "type.rectangle 6", x: 40, y: 50, visible: true, locked: true },
    ]);
    expect(pasted.every((shape) => isV4(shape.id))).toBe(true);
    expect(state().selectedShapes).toEqual(pasted.slice(2).map((shape) => shape.id));
    expect(state().clipboard).toEqual(pasted.slice(2));
    expect(state().history.past.length).toBe(2);
  });

  it("pastes at the old place once the copied shapes are gone, also into the next design", () => {
    const { state } = storeWith("A");
    state().selectShape("A");
    state().copyShapes();
    state().loadDesign([rect("Other", { x: 99 })]);
    state().pasteShapes();
    expect(state().shapes[1]).toMatchObject({ x: 0, y: 0, name: "type.rectangle 1" });
  });

  it("pastes nothing from an empty clipboard, and an empty selection empties it", () => {
    const { state } = storeWith("A");
    state().copyShapes();
    state().pasteShapes();
    expect([state().clipboard, order(state()), state().history.canUndo()]).toEqual([[], ["A"], false]);
  });

  it("duplicates a hidden, locked shape as a visible, locked copy 10 px off, leaving the clipboard", () => {
    const { state } = makeStore();
    state().loadDesign([rect("A", { name: "Logo", x: 5, y: 6, visible: false, locked: true })]);
    state().duplicateShapes(["A", "missing"]);
    expect(state().shapes[1]).toMatchObject({ name: "type.rectangle 1", x: 15, y: 16, visible: true, locked: true });
    expect(state().selectedShapes).toEqual([state().shapes[1].id]);
    expect(state().clipboard).toEqual([]);
  });

  it("duplicates nothing when no id names a shape", () => {
    const { state } = storeWith("A");
    state().duplicateShapes(["Z"]);
    expect([order(state()), state().hasUnsavedChanges]).toEqual([["A"], false]);
  });
});

describe("layer order", () => {
  it.each<[string, (s: DesignState) => void, string[], boolean]>([
    ["up, adjacent, given bottom-most first: both up", (s) => s.moveShapesUpLayer(["A", "B"]), ["C", "A", "B"], true],
    ["up, adjacent, topmost first: both up", (s) => s.moveShapesUpLayer(["B", "A"]), ["C", "A", "B"], true],
    ["up, the top shape: nothing moves", (s) => s.moveShapesUpLayer(["C"]), ["A", "B", "C"], false],
    ["down, bottom-most first: both down", (s) => s.moveShapesDownLayer(["B", "C"]), ["B", "C", "A"], true],
    ["down, the bottom shape: nothing moves", (s) => s.moveShapesDownLayer(["A", "Z"]), ["A", "B", "C"], false],
    ["to the top", (s) => s.moveShapesToLayer(["A"], 2), ["B", "C", "A"], true],
    ["to the front, bottom-most first", (s) => s.moveShapesToLayer(["A", "B"], 2), ["C", "A", "B"], true],
    ["to the back, topmost first", (s) => s.moveShapesToLayer(["C", "B"], 0), ["B", "C", "A"], true],
  ])("%s", (_, act, result, recorded) => {
    const { state } = storeWith("A", "B", "C");
    act(state());
    expect(order(state())).toEqual(result);
    expect(state().history.canUndo()).toBe(recorded);
    expect(state().hasUnsavedChanges).toBe(true);
  });

  // r1 at the bottom, r4 on top; the selection steps as a block and keeps its own order.
  it.each<[string, "up" | "down", string[], string]>([
    ["up, the top two", "up", ["r3", "r4"], "r1 r2 r3 r4"],
    ["up, the top two given bottom-most first", "up", ["r4", "r3"], "r1 r2 r3 r4"],
    ["up, the middle two", "up", ["r2", "r3"], "r1 r4 r2 r3"],
    ["up, the bottom two", "up", ["r1", "r2"], "r3 r1 r2 r4"],
    ["up, the top one and one below a gap", "up", ["r2", "r4"], "r1 r3 r2 r4"],
    ["up, all", "up", ["r1", "r2", "r3", "r4"], "r1 r2 r3 r4"],
    ["down, the bottom two", "down", ["r1", "r2"], "r1 r2 r3 r4"],
    ["down, the bottom two given topmost first", "down", ["r2", "r1"], "r1 r2 r3 r4"],
    ["down, the middle two", "down", ["r3", "r2"], "r2 r3 r1 r4"],
    ["down, the top two", "down", ["r3", "r4"], "r1 r3 r4 r2"],
    ["down, the bottom one and one above a gap", "down", ["r3", "r1"], "r1 r3 r2 r4"],
  ])("%s", (_, direction, ids, result) => {
    const { state } = storeWith("r1", "r2", "r3", "r4");
    if (direction === "up") state().moveShapesUpLayer(ids);
    else state().moveShapesDownLayer(ids);
    expect(order(state()).join(" ")).toBe(result);
    expect(state().history.canUndo()).toBe(result !== "r1 r2 r3 r4");
    state().history.undo();
    expect(order(state()).join(" ")).toBe("r1 r2 r3 r4");
    state().history.redo();
    expect(order(state()).join(" ")).toBe(result);
  });

  it.each<[number]>([[5], [-1], [1.5], [NaN]])("does nothing at all for target %d in a document of 5", (target) => {
    const { state } = storeWith("A", "B", "C", "D", "E");
    state().moveShapesToLayer(["A"], target);
    expect([order(state()).join(""), state().hasUnsavedChanges]).toEqual(["ABCDE", false]);
  });

  it("brings a shape to the top at position 4 of 5 and records where it came from", () => {
    const { state } = storeWith("A", "B", "C", "D", "E");
    state().moveShapesToLayer(["B", "Z"], 4);
    expect(order(state()).join("")).toBe("ACDEB");
    expect(state().history.past.entries[0]).toEqual({
      command: "layerTo",
      data: [{ id: "B", from: 1, to: 4 }, { id: "Z", from: -1, to: 4 }],
    });
  });
});

describe("visibility and locking", () => {
  it.each<["toggleShapesVisibility" | "toggleShapesLocked", "visible" | "locked"]>([
    ["toggleShapesVisibility", "visible"],
    ["toggleShapesLocked", "locked"],
  ])("%s flips %s of each shape on its own and keeps the selection", (action, flag) => {
    const { state } = makeStore();
    state().loadDesign([rect("A", { [flag]: true }), rect("B", { [flag]: false }), rect("C")]);
    state().selectAllShapes();
    state()[action](["A", "B"]);
    expect(state().shapes.map((shape) => shape[flag])).toEqual([false, true, rect("C")[flag]]);
    expect(state().selectedShapes).toEqual(["A", "B", "C"]);
    expect(state().history.past.entries[0].data).toEqual(["A", "B"]);
  });

  it("hides and locks a shape that has neither flag on the first toggle", () => {
    const { state } = makeStore();
    state().loadDesign([{ id: "A", type: "circle", x: 0, y: 0, width: 5, height: 5 }]);
    state().toggleShapesVisibility(["A"]);
    state().toggleShapesLocked(["A"]);
    expect(byId(state(), "A")).toMatchObject({ visible: false, locked: true });
  });

  it("marks the design changed even when no id matched, recording nothing", () => {
    const { state } = storeWith("A");
    state().toggleShapesLocked([]);
    expect([state().hasUnsavedChanges, state().history.canUndo()]).toEqual([true, false]);
  });
});

describe("undo and redo", () => {
  // Every recorded action taken back by undo and brought back by redo.
  it.each<[string, (s: DesignState) => void]>([
    ["add", (s) => s.addShape("text")],
    ["update", (s) => s.updateShapes([{ id: "B", props: { x: 40, fill: "#123456" } }])],
    ["update of a field the record lacked", (s) => s.updateShapes([{ id: "B", props: { cornerRadius: 3, note: "x" } }])],
    ["delete of the shapes at 0 and 2", (s) => s.deleteShapes(["C", "A"])],
    ["paste", (s) => { s.selectShape("A"); s.copyShapes(); s.pasteShapes(); }],
    ["duplicate", (s) => s.duplicateShapes(["B", "D"])],
    ["layer up, topmost first", (s) => s.moveShapesUpLayer(["B", "A"])],
    ["layer up, bottom-most first", (s) => s.moveShapesUpLayer(["A", "B"])],
    ["layer down, bottom-most first", (s) => s.moveShapesDownLayer(["C", "D"])],
    ["layer down, topmost first", (s) => s.moveShapesDownLayer(["D", "C"])],
    ["layer up, the top shape and one below a gap", (s) => s.moveShapesUpLayer(["D", "B"])],
    ["to a place, to the front", (s) => s.moveShapesToLayer(["A", "C"], 3)],
    ["to a place, to the back", (s) => s.moveShapesToLayer(["D", "C"], 0)],
    ["to a place, ids in any order", (s) => s.moveShapesToLayer(["B", "A", "Z"], 2)],
    ["hide", (s) => s.toggleShapesVisibility(["A", "C"])],
    ["lock", (s) => s.toggleShapesLocked(["D"])],
  ])("%s", (_, act) => {
    const { state } = makeStore();
    state().loadDesign(["A", "B", "C", "D"].map((id, n) => rect(id, { x: n, y: n, width: 9, height: 9 })));
    const before = state().shapes;
    act(state());
    const after = state().shapes;
    const afterSelection = state().selectedShapes;
    state().history.undo();
    expect(state().shapes).toEqual(before);
    expect(state().hasUnsavedChanges).toBe(true);
    state().history.redo();
    expect(state().shapes).toEqual(after);
    if (_.startsWith("add") || _.startsWith("paste") || _.startsWith("duplicate")) {
      expect(state().selectedShapes).toEqual(afterSelection);
    }
  });

  it("selects the restored shapes when a deletion is undone", () => {
    const { state } = storeWith("A", "B", "C");
    state().deleteShapes(["A", "C"]);
    state().history.undo();
    expect([order(state()), state().selectedShapes]).toEqual([["A", "B", "C"], ["A", "C"]]);
  });

  it.each<[string, number, number]>([
    ["within the window", 1500, 1],
    ["past the window", 2500, 2],
  ])("folds two changes of the same fields %s", (_, gap, entries) => {
    const { state, advance } = storeWith("A");
    state().updateShapes([{ id: "A", props: { x: 10 } }]);
    advance(gap);
    state().updateShapes([{ id: "A", props: { x: 20 } }]);
    expect(state().history.past.length).toBe(entries);
    for (let n = 0; n < entries; n++) state().history.undo();
    expect(byId(state(), "A").x).toBe(0);
  });

  it("does not fold a change made within the window after an undo, and drops the redo list", () => {
    const { state, advance } = storeWith("A");
    state().updateShapes([{ id: "A", props: { x: 10 } }]);
    advance(3000);
    state().updateShapes([{ id: "A", props: { x: 20 } }]);
    state().history.undo();
    expect(state().history.canRedo()).toBe(true);
    advance(100);
    state().updateShapes([{ id: "A", props: { x: 30 } }]);
    expect([state().history.past.length, state().history.canRedo()]).toEqual([2, false]);
    state().history.undo();
    expect(byId(state(), "A").x).toBe(10);
  });

  it("folds a change made within the window after a redo into the entry redo put back", () => {
    const { state, advance } = storeWith("A");
    state().updateShapes([{ id: "A", props: { x: 10 } }]);
    advance(3000);
    state().updateShapes([{ id: "A", props: { x: 20 } }]);
    state().history.undo();
    state().history.undo();
    state().history.redo();
    expect(state().history.past.length).toBe(1);
    state().history.redo();
    // The second redo put back its own entry instead of folding into the first.
    expect([state().history.past.length, state().history.canRedo()]).toEqual([2, false]);
    advance(500);
    state().updateShapes([{ id: "A", props: { x: 25 } }]);
    expect(state().history.past.length).toBe(2);
    state().history.undo();
    expect(byId(state(), "A").x).toBe(10);
  });

  it("keeps the redo list across redos", () => {
    const { state } = storeWith("A");
    state().toggleShapesLocked(["A"]);
    state().toggleShapesVisibility(["A"]);
    state().history.undo();
    state().history.undo();
    state().history.redo();
    expect([state().history.canUndo(), state().history.canRedo()]).toEqual([true, true]);
  });

  it("allows 100 undos after 101 recorded steps", () => {
    const { state, advance } = storeWith("A");
    for (let n = 1; n <= 101; n++) {
      advance(2500);
      state().updateShapes([{ id: "A", props: { x: n } }]);
    }
    let undos = 0;
    while (state().history.canUndo()) {
      state().history.undo();
      undos++;
    }
    expect([undos, byId(state(), "A").x]).toEqual([100, 1]);
  });

  it("does nothing when there is nothing to undo or redo", () => {
    const { store, state } = storeWith("A");
    const listener = vi.fn();
    store.subscribe(listener);
    state().history.undo();
    state().history.redo();
    expect(listener).not.toHaveBeenCalled();
  });

  it("counts every change of the history in historyVersion", () => {
    const { state } = storeWith("A");
    const start = state().historyVersion;
    state().toggleShapesLocked(["A"]);
    state().history.undo();
    state().history.redo();
    state().moveShapesUpLayer(["A"]);
    expect(state().historyVersion - start).toBe(3);
  });
});

describe("loadDesign", () => {
  const good = { id: "g", type: "circle", x: 1, y: 2, width: 3, height: 4 };

  it.each<[string, unknown, string]>([
    ["a text", "shape", "loadDesign: Skipping invalid shape:"],
    ["null", null, "loadDesign: Skipping invalid shape:"],
    ["a list", [good], "loadDesign: Skipping invalid shape:"],
    ["no id", { ...good, id: undefined }, "loadDesign: Shape missing or invalid id:"],
    ["an empty id", { ...good, id: "" }, "loadDesign: Shape missing or invalid id:"],
    ["a number as id", { ...good, id: 7 }, "loadDesign: Shape missing or invalid id:"],
    ["an unknown type", { ...good, type: "sticker" }, "loadDesign: Shape missing or invalid type:"],
    ["x as text", { ...good, x: "12" }, "loadDesign: Shape has invalid x position:"],
    ["y not a number", { ...good, y: NaN }, "loadDesign: Shape has invalid y position:"],
    ["width 0", { ...good, width: 0 }, "loadDesign: Shape has invalid width:"],
    ["an infinite width", { ...good, width: Infinity }, "loadDesign: Shape has invalid width:"],
    ["a negative height", { ...good, height: -1 }, "loadDesign: Shape has invalid height:"],
  ])("drops a record with %s, naming the check", (_, bad, warning) => {
    const { state } = makeStore();
    state().loadDesign([good, bad]);
    expect(state().shapes).toEqual([good]);
    expect(warn.mock.calls).toEqual([
      [warning, bad],
      ["loadDesign: Filtered out 1 invalid shapes, keeping 1 valid ones"],
    ]);
  });

  it.each<[unknown]>([[undefined], [{ shapes: [] }], ["[]"]])("loads an empty design from %j, with an error line", (input) => {
    const { state } = storeWith("A");
    state().loadDesign(input);
    expect(state().shapes).toEqual([]);
    expect(error.mock.calls[0][0]).toBe("loadDesign: Invalid shapes parameter, expected array but got:");
  });

  it("replaces the document, empties selection and history, clears the unsaved flag and keeps the rest", () => {
    const { state } = storeWith("A", "B");
    state().selectShape("A");
    state().copyShapes();
    state().setCanvasScale(2.5);
    state().toggleShapesLocked(["A"]);
    state().history.undo();
    const version = state().historyVersion;
    state().loadDesign([good]);
    expect(state()).toMatchObject({
      shapes: [good],
      selectedShapes: [],
      hasUnsavedChanges: false,
      historyVersion: version + 1,
      canvasScale: 2.5,
      canvasSizePixels: { width: 200, height: 100, scale: 1 },
    });
    expect(state().clipboard.map((shape) => shape.id)).toEqual(["A"]);
    expect([state().history.canUndo(), state().history.canRedo()]).toEqual([false, false]);
  });

  it("keeps the records an opened design has unchanged, and takes every other one as loaded", () => {
    const { state } = makeStore();
    const points = { id: "p", type: "geometry", x: 0, y: 0, width: 9, height: 9, points: [0, 0, 5, 5], fill: { a: [1] } };
    state().loadDesign([good, points, { ...good, id: "moved" }]);
    const [kept, keptPoints, moved] = state().shapes;
    const loads = state().loadCount;
    const again = [structuredClone(good), structuredClone(points), { ...good, id: "moved", x: 9 }, { ...good, id: "new" }];
    state().loadDesign(again);
    expect(state().shapes[0]).toBe(kept);
    expect(state().shapes[1]).toBe(keptPoints);
    expect(state().shapes[2]).not.toBe(moved);
    expect(state().shapes.slice(2)).toEqual(again.slice(2));
    expect(state().loadCount).toBe(loads + 1);
    // A record that only moved is the held one moved: its member lists stay the held ones.
    const [, held] = state().shapes;
    state().loadDesign([good, { ...structuredClone(points), x: 4, y: 5 }]);
    expect(state().shapes[1]).toEqual({ ...points, x: 4, y: 5 });
    expect(state().shapes[1]).not.toBe(held);
    expect(Reflect.get(state().shapes[1], "points")).toBe(Reflect.get(held, "points"));
    state().loadDesign([good, points]);
    // A member list or object that differs, or a member more, makes a record new.
    state().loadDesign([{ ...good }, { ...points, points: [0, 0, 5, 6] }]);
    expect(state().shapes[0]).toBe(kept);
    expect(state().shapes[1]).not.toBe(keptPoints);
    state().loadDesign([{ ...good, locked: false }]);
    expect(state().shapes[0]).not.toBe(kept);
    // A member fewer makes it new too, even one the loaded record lacks in place of another.
    const withName = { ...good, name: "n" };
    state().loadDesign([withName]);
    const named = state().shapes[0];
    state().loadDesign([{ ...good, locked: false }]);
    expect(state().shapes[0]).not.toBe(named);
    state().loadDesign([withName]);
    state().loadDesign([good]);
    expect(state().shapes[0]).toEqual(good);
  });

  it("sets and clears the unsaved flag on request", () => {
    const { state } = makeStore();
    state().markDesignAsChanged();
    expect(state().hasUnsavedChanges).toBe(true);
    state().markDesignAsSaved();
    expect(state().hasUnsavedChanges).toBe(false);
  });
});
