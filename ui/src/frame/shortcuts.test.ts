import { describe, expect, it, vi } from "vitest";
import type { Shape } from "../editor/model/shape";
import { createDesignStore } from "../editor/store/designStore";
import { headerTitle } from "./headerTitle";
import { handleShortcut, type ShortcutKey } from "./shortcuts";

const rect = (id: string, fields: Partial<Shape> = {}): Shape =>
  ({ id, name: id, type: "rectangle", x: 50, y: 50, width: 20, height: 20, visible: true, locked: false, ...fields }) as Shape;

// A store with rectangles a..e (bottom first), the given ones selected.
function storeWith(selected: string[], fields: Record<string, Partial<Shape>> = {}) {
  const store = createDesignStore();
  store.getState().setCanvasSizePixels({ width: 200, height: 100 });
  store.getState().loadDesign(["a", "b", "c", "d", "e"].map((id) => rect(id, fields[id])));
  store.setState({ selectedShapes: selected });
  return store;
}

function press(key: string, mods: Partial<ShortcutKey> = {}, target: EventTarget | null = null) {
  return { key, ctrlKey: false, metaKey: false, shiftKey: false, altKey: false, target, defaultPrevented: false, preventDefault: vi.fn(), ...mods };
}

describe("keyboard shortcuts", () => {
  it.each([
    ["Delete", {}, ["a", "c", "e"]],
    ["Backspace", { ctrlKey: true }, ["a", "c", "e"]],
    ["x", { metaKey: true }, ["a", "c", "e"]],
    ["c", { ctrlKey: true }, ["a", "b", "c", "d", "e"]],
  ])("%s %o leaves %o", (key, mods, left) => {
    const store = storeWith(["b", "d"]);
    const event = press(key, mods);
    expect(handleShortcut(event, { design: store.getState(), openShortcutsHelp: () => {} })).toBe(true);
    expect(store.getState().shapes.map((s) => s.id)).toEqual(left);
    expect(event.preventDefault).toHaveBeenCalled();
  });

  it("cut then paste brings the shapes back; Ctrl+A selects all and Escape clears", () => {
    const store = storeWith(["b"]);
    const targets = () => ({ design: store.getState(), openShortcutsHelp: () => {} });
    handleShortcut(press("x", { ctrlKey: true }), targets());
    handleShortcut(press("v", { ctrlKey: true }), targets());
    expect(store.getState().shapes).toHaveLength(5);
    handleShortcut(press("a", { ctrlKey: true }), targets());
    expect(store.getState().selectedShapes).toHaveLength(5);
    handleShortcut(press("Escape"), targets());
    expect(store.getState().selectedShapes).toEqual([]);
    // "A" is not "a".
    expect(handleShortcut(press("A", { ctrlKey: true }), targets())).toBe(false);
  });

  it("undo and both redo keys follow the history; an empty history still swallows the key", () => {
    const store = storeWith(["b"]);
    const targets = () => ({ design: store.getState(), openShortcutsHelp: () => {} });
    const empty = press("z", { ctrlKey: true });
    expect(handleShortcut(empty, targets())).toBe(true);
    expect(empty.preventDefault).toHaveBeenCalled();
    handleShortcut(press("Delete"), targets());
    handleShortcut(press("z", { ctrlKey: true }), targets());
    expect(store.getState().shapes).toHaveLength(5);
    handleShortcut(press("Z", { ctrlKey: true, shiftKey: true }), targets());
    expect(store.getState().shapes).toHaveLength(4);
    handleShortcut(press("z", { ctrlKey: true }), targets());
    handleShortcut(press("y", { ctrlKey: true }), targets());
    expect(store.getState().shapes).toHaveLength(4);
  });

  it.each([
    ["]", false, "moveShapesUpLayer", [["d", "b"]]],
    ["]", true, "moveShapesToLayer", [["b", "d"], 4]],
    ["[", false, "moveShapesDownLayer", [["b", "d"]]],
    ["[", true, "moveShapesToLayer", [["d", "b"], 0]],
  ] as const)("Ctrl+%s (Alt %s) passes the ids in stacking order", (key, altKey, action, args) => {
    const store = storeWith(["d", "b"]);
    const spy = vi.fn();
    const design = { ...store.getState(), [action]: spy };
    handleShortcut(press(key, { ctrlKey: true, altKey }), { design, openShortcutsHelp: () => {} });
    expect(spy).toHaveBeenCalledWith(...args);
  });

  it("arrows move the unlocked selected shapes, Shift by 10, Ctrl makes no difference", () => {
    const store = storeWith(["a", "b"], { a: { locked: true } });
    const targets = () => ({ design: store.getState(), openShortcutsHelp: () => {} });
    handleShortcut(press("ArrowRight", { shiftKey: true }), targets());
    expect(store.getState().history.past.length).toBe(1);
    handleShortcut(press("ArrowUp", { ctrlKey: true }), targets());
    const [a, b] = store.getState().shapes;
    expect([a.x, a.y, b.x, b.y]).toEqual([50, 50, 60, 49]);
  });

  it("an arrow with only locked shapes selected keeps its default", () => {
    const store = storeWith(["a"], { a: { locked: true } });
    const event = press("ArrowDown");
    expect(handleShortcut(event, { design: store.getState(), openShortcutsHelp: () => {} })).toBe(false);
    expect(event.preventDefault).not.toHaveBeenCalled();
  });

  it.each([
    ["INPUT", false],
    ["TEXTAREA", false],
    ["DIV", true],
  ])("typing in a %s field leaves the keys to it", (tagName, editable) => {
    const store = storeWith(["b"]);
    const target = { tagName, isContentEditable: editable } as unknown as EventTarget;
    for (const [key, mods] of [["Delete", {}], ["a", { ctrlKey: true }], ["ArrowLeft", {}]] as const) {
      const event = press(key, mods, target);
      expect(handleShortcut(event, { design: store.getState(), openShortcutsHelp: () => {} })).toBe(false);
      expect(event.preventDefault).not.toHaveBeenCalled();
    }
    expect(store.getState().shapes).toHaveLength(5);
  });

  it.each(["Delete", "Escape", "ArrowDown"])("%s that a control has already handled is not handled again", (key) => {
    const store = storeWith(["b"]);
    expect(handleShortcut(press(key, { defaultPrevented: true }), { design: store.getState(), openShortcutsHelp: () => {} })).toBe(false);
    const { shapes, selectedShapes } = store.getState();
    expect([shapes.length, selectedShapes, shapes[1].y]).toEqual([5, ["b"], 50]);
  });

  it("Ctrl+/ opens the shortcuts help", () => {
    const open = vi.fn();
    handleShortcut(press("/", { ctrlKey: true }), { design: storeWith([]).getState(), openShortcutsHelp: open });
    expect(open).toHaveBeenCalledOnce();
  });
});

describe("header title", () => {
  it.each([
    ["rectangle_60x30", 60, 30, "mm", "rectangle_60x30 (60 × 30mm)"],
    ["rectangle_60x30", 60, 30, "in", "rectangle_60x30 (2.36 × 1.18in)"],
    ["", 50.8, 25.4, "mm", "New Label (50.8 × 25.4mm)"],
  ])("%s of %d x %d in %s", (name, width, height, unit, expected) => {
    Object.assign(globalThis, { labelWidth: width, labelHeight: height });
    expect(headerTitle(name, "New Label", unit)).toBe(expected);
  });
});
