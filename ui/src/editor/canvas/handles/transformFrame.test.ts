import { describe, expect, it } from "vitest";
import type { Shape } from "../../model/shape";
import { acceptFrame, contextButtonPlace, handleSettings, heldHandle, nextStacking, normalisedRotation, selectionFacts, transformChanges } from "./transformFrame";

const shape = (id: string, type: string, extra: Partial<Shape> = {}): Shape =>
  ({ id, type, x: 0, y: 0, width: 50, height: 50, ...extra }) as Shape;

describe("handle settings", () => {
  it.each([
    ["lines only get the two end handles", [shape("a", "line"), shape("b", "line")], ["a", "b"], 2, true],
    ["a mixed selection gets all eight", [shape("a", "line"), shape("b", "rectangle")], ["a", "b"], 8, true],
    ["a locked member takes resizing and turning away", [shape("a", "rectangle"), shape("b", "circle", { locked: true })], ["a", "b"], 8, false],
    ["unselected locked shapes do not count", [shape("a", "rectangle"), shape("b", "circle", { locked: true })], ["a"], 8, true],
  ])("%s", (_, shapes, selected, anchors, enabled) => {
    const settings = handleSettings(selectionFacts(shapes, selected));
    expect(settings.enabledAnchors).toHaveLength(anchors);
    expect(settings.resizeEnabled).toBe(enabled);
    expect(settings.rotateEnabled).toBe(enabled);
  });

  it("the stacking's version changes with order and visibility", () => {
    const a = shape("a", "rectangle");
    const b = shape("b", "rectangle");
    const base = nextStacking(null, [a, b]);
    expect(nextStacking(base, [b, a]).version).not.toBe(base.version);
    expect(nextStacking(base, [a, { ...b, visible: false }]).version).not.toBe(base.version);
    expect(nextStacking(base, [a]).version).not.toBe(base.version);
    expect(nextStacking(base, [{ ...a, x: 9 }, b]).version).toBe(base.version);
    expect(nextStacking(base, [{ ...a, visible: true }, b]).version).toBe(base.version);
  });
});

describe("acceptFrame", () => {
  const old = { x: 0, y: 0, width: 40, height: 40, rotation: 0 };
  it.each([
    ["a frame large enough at zoom 2", { ...old, width: 4.1, height: 30 }, 2, false, true],
    ["a frame below 2.01 label px at zoom 2", { ...old, width: 4, height: 30 }, 2, false, false],
    ["a frame below 2.01 label px at zoom 0.5", { ...old, width: 30, height: 1 }, 0.5, false, false],
    ["a flip gives a negative side and is refused", { ...old, width: -10, height: 30 }, 1, false, false],
    ["lines may shrink and flip", { ...old, width: -10, height: 1 }, 1, true, true],
  ])("%s", (_, frame, zoom, allLines, accepted) => {
    expect(acceptFrame(old, frame, zoom, allLines)).toBe(accepted ? frame : old);
  });
});

describe("heldHandle", () => {
  // A frame of 100 x 50 screen px whose sides may not go below 4.
  const frame = { width: 100, height: 50 };
  const free = { minSide: 4, keepRatio: false, centred: false };
  const ratio = { ...free, keepRatio: true };
  it.each([
    ["a side handle inside the frame moves freely", "middle-right", { x: 60, y: 25 }, free, { x: 60, y: 25 }],
    ["a right handle dragged past the left edge stops 4 right of it", "middle-right", { x: -80, y: 25 }, free, { x: 4, y: 25 }],
    ["a left handle dragged past the right edge stops 4 left of it", "middle-left", { x: 180, y: 30 }, free, { x: 96, y: 30 }],
    ["a top handle stops above the bottom edge", "top-center", { x: 50, y: 70 }, free, { x: 50, y: 46 }],
    ["a bottom handle stops below the top edge", "bottom-center", { x: 50, y: -30 }, free, { x: 50, y: 4 }],
    ["a free corner stops on both axes", "top-left", { x: 150, y: 90 }, free, { x: 96, y: 46 }],
    ["a kept-ratio corner past the fixed corner stops at the smallest frame of its ratio", "bottom-right", { x: -50, y: -20 }, ratio, { x: 8, y: 4 }],
    ["a kept-ratio corner near the fixed corner moves out to that frame", "top-left", { x: 98, y: 49 }, ratio, { x: 92, y: 46 }],
    ["a kept-ratio corner past one axis only stays on its own side", "bottom-right", { x: 120, y: -20 }, ratio, { x: 120, y: 0 }],
    ["about the centre each side keeps half the smallest frame", "middle-right", { x: 30, y: 25 }, { ...free, centred: true }, { x: 52, y: 25 }],
    ["the rotation handle is never held", "rotater", { x: -500, y: 900 }, ratio, { x: -500, y: 900 }],
  ])("%s", (_, anchor, point, rule, expected) => {
    const held = heldHandle(anchor, point, frame, rule);
    expect(held.x).toBeCloseTo(expected.x, 9);
    expect(held.y).toBeCloseTo(expected.y, 9);
  });
});

describe("transformChanges", () => {
  it("scales the box, keeps the centre of the node and brings the rotation into 0 ... 360", () => {
    const rect = shape("r", "rectangle", { width: 40, height: 20, strokeWidth: 3 });
    expect(transformChanges([{ id: "r", x: 70, y: 30, scaleX: 1.5, scaleY: 0.5, rotation: -90 }], [rect])).toEqual([
      { id: "r", props: { x: 70, y: 30, width: 60, height: 10, rotation: 270 } },
    ]);
  });

  it("scales a table's columns and rows and sums them into its box", () => {
    const table = shape("t", "table", { width: 180, height: 60, colWidths: [60, 60, 60], rowHeights: [20, 20, 20] });
    const [change] = transformChanges([{ id: "t", x: 0, y: 0, scaleX: 1.5, scaleY: 1, rotation: 0 }], [table]);
    expect(change.props).toMatchObject({ colWidths: [90, 90, 90], rowHeights: [20, 20, 20], width: 270, height: 60 });
  });

  it("skips nodes without a record", () => {
    expect(transformChanges([{ id: "gone", x: 0, y: 0, scaleX: 1, scaleY: 1, rotation: 0 }], [])).toEqual([]);
  });

  it.each([
    [0, 0],
    [360, 0],
    [-45, 315],
    [725, 5],
  ])("rotation %s becomes %s", (input, output) => {
    expect(normalisedRotation(input)).toBe(output);
  });

  it("places the context button right of the frame, 25 px below its top", () => {
    expect(contextButtonPlace({ x: 100, y: 50, width: 80, height: 40 })).toEqual({ x: 200, y: 75 });
  });
});
