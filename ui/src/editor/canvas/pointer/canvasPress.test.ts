import { beforeEach, describe, expect, it } from "vitest";
import type { Shape } from "../../model/shape";
import { designStore } from "../../store/designStore";
import { uiStore } from "../../store/uiStore";
import { onPress, type PressEvent } from "./canvasPress";
import type { PressNode } from "./pressTarget";

const rect = (id: string): Shape => ({ id, name: id, type: "rectangle", x: 0, y: 0, width: 50, height: 50 }) as Shape;

// A press on a node of the layer (a Transformer's part when `className` says so), Shift held or not.
function press(id: string, { shiftKey = false, className = "Rect" } = {}) {
  const layer: PressNode = { id: () => "", getParent: () => null, getClassName: () => "Layer" };
  const target: PressNode = { id: () => id, getParent: () => layer, getClassName: () => className };
  onPress({ target, evt: { shiftKey } } as unknown as PressEvent);
}

const seen = () => {
  const { activePanel, selectionSource } = uiStore.getState();
  return { selected: designStore.getState().selectedShapes, activePanel, selectionSource };
};

beforeEach(() => {
  designStore.getState().loadDesign([rect("a"), rect("b")]);
  designStore.getState().selectShape("a");
  uiStore.getState().setActivePanel("layers");
  uiStore.getState().setSelectionSource(null);
});

describe("a press on the canvas", () => {
  it.each([
    ["on a shape selects it and shows its properties", () => press("b"), { selected: ["b"], activePanel: "properties", selectionSource: null }],
    ["on a selected shape keeps the selection and shows its properties", () => press("a"), { selected: ["a"], activePanel: "properties", selectionSource: null }],
    ["with Shift adds the shape", () => press("b", { shiftKey: true }), { selected: ["a", "b"], activePanel: "properties", selectionSource: null }],
    // Nothing to show: the panel takes the canvas's next selection.
    ["with Shift on the only selected shape leaves the hand-over to the next selection", () => press("a", { shiftKey: true }), { selected: [], activePanel: "layers", selectionSource: "canvas" }],
    ["on empty space clears the selection", () => press(""), { selected: [], activePanel: "layers", selectionSource: null }],
    ["on the handles changes nothing", () => press("", { className: "Transformer" }), { selected: ["a"], activePanel: "layers", selectionSource: null }],
  ])("%s", (_, act, expected) => {
    act();
    expect(seen()).toEqual(expected);
  });
});
