import { describe, expect, it } from "vitest";
import type { Shape } from "../../model/shape";
import { computeSnap, emptySnapMemory, type SnapMemory, type SnapScene } from "./snapping";

const box = (id: string, x: number, y: number, width = 20, height = 20, extra: Partial<Shape> = {}): Shape =>
  ({ id, type: "rectangle", x, y, width, height, ...extra }) as Shape;

const lead = box("lead", 0, 0);
// A 40 px wide target: edges at 40 and 80, centre 60, far from the label's own lines.
const wide = (id: string, extra: Partial<Shape> = {}) => box(id, 60, 80, 40, 10, extra);
const scene = (shapes: Shape[] = [], margin = 0): SnapScene => ({ shapes, labelWidth: 200, labelHeight: 100, margin });
const remembered = (x: number | null, y: number | null = null): SnapMemory => ({
  x: x === null ? null : { target: x, snapped: true },
  y: y === null ? null : { target: y, snapped: true },
});

describe("computeSnap on the x axis", () => {
  it.each([
    // name, centre x, memory, shapes, margin, snapped x, vertical guides
    ["centre 2.9 px from the centre line snaps onto it", 102.9, null, [], 0, 100, [100]],
    ["centre 3.0 px from the centre line does not snap", 103, null, [], 0, null, []],
    ["a snapped centre holds on up to 6 px", 105.9, 100, [], 0, 100, [100]],
    ["a snapped centre lets go at 6 px", 106, 100, [], 0, null, []],
    ["memory of another target does not widen this one", 105, 50, [], 0, null, []],
    ["left edge to the label's left edge", 12, null, [], 0, 10, [0]],
    ["right edge to the label's right edge", 188.5, null, [], 0, 190, [200]],
    ["left edge to the margin", 21, null, [], 10, 20, [10]],
    ["no margin targets without a margin", 21, null, [], 0, null, []],
    ["right edge to the far margin", 181, null, [], 10, 180, [190]],
    ["left edge to another shape's left edge", 51, null, [wide("a")], 0, 50, [40]],
    ["centre to another shape's centre", 61, null, [wide("a")], 0, 60, [60]],
    ["left edge to another shape's right edge", 91, null, [wide("a")], 0, 90, [80]],
    ["right edge to another shape's left edge", 29, null, [wide("a")], 0, 30, [40]],
    ["a locked shape is a target", 61, null, [wide("a", { locked: true })], 0, 60, [60]],
    ["a hidden shape is no target", 61, null, [wide("a", { visible: false })], 0, null, []],
    ["the lead itself is no target", 61, null, [wide("lead")], 0, null, []],
    ["an excluded selected shape is no target", 61, null, [wide("b")], 0, null, []],
  ])("%s", (_, cx, memoryX, shapes, margin, snappedX, vertical) => {
    const result = computeSnap(["lead", "b"], lead, cx as number, 47, scene(shapes as Shape[], margin as number), remembered(memoryX as number | null));
    expect(result.snap.x).toBe(snappedX);
    expect(result.guides.vertical).toEqual(vertical);
  });

  it("on equal distances the earlier candidate wins and both are drawn", () => {
    // Left edge 2 px from the label's edge, right edge 2 px from another shape's left edge.
    const result = computeSnap(["lead"], lead, 12, 47, scene([box("a", 34, 80)]), emptySnapMemory());
    expect(result.snap.x).toBe(10);
    expect(result.guides.vertical).toEqual([0, 24]);
  });

  it("the nearest target wins over an earlier one that is farther", () => {
    // Left edge 2.5 px from the label's left, centre 1 px from another shape's centre.
    const result = computeSnap(["lead"], lead, 12.5, 47, scene([box("a", 13.5, 80, 4, 4)]), emptySnapMemory());
    expect(result.snap.x).toBe(13.5);
    expect(result.guides.vertical).toEqual([0, 13.5]);
  });

  it("lists a guide once however many candidates hit it, in the order first hit", () => {
    // The label's centre line and the twin's centre are one guide; the twin's edges follow.
    const twin = box("a", 100, 80);
    const result = computeSnap(["lead"], lead, 101, 47, scene([twin]), emptySnapMemory());
    expect(result.guides.vertical).toEqual([100, 90, 110]);
  });
});

describe("computeSnap on the y axis", () => {
  it.each([
    ["top edge to the label's top", 11, 0, 10, [0]],
    ["bottom edge to the label's bottom", 88, 0, 90, [100]],
    ["centre to the label's centre line", 51, 0, 50, [50]],
    ["top edge to the margin", 16, 5, 15, [5]],
    ["bottom edge to the far margin", 84, 5, 85, [95]],
  ])("%s", (_, cy, margin, snappedY, horizontal) => {
    const result = computeSnap(["lead"], lead, 157, cy, scene([], margin), emptySnapMemory());
    expect(result.snap.y).toBe(snappedY);
    expect(result.guides.horizontal).toEqual(horizontal);
  });

  it("snaps a line by its stroke thickness, not its record height", () => {
    const line = { id: "line", type: "line", x: 0, y: 0, width: 80, height: 50, strokeWidth: 2 } as Shape;
    const result = computeSnap(["line"], line, 157, 2, scene(), emptySnapMemory());
    expect(result.snap.y).toBe(1);
    expect(result.guides.horizontal).toEqual([0]);
  });
});

describe("computeSnap memory and special cases", () => {
  it("remembers the target it snapped to, and forgets it when it does not snap", () => {
    const snapped = computeSnap(["lead"], lead, 12, 51, scene(), emptySnapMemory());
    expect(snapped.memory).toEqual({ x: { target: 0, snapped: true }, y: { target: 50, snapped: true } });
    const free = computeSnap(["lead"], lead, 40, 30, scene(), snapped.memory);
    expect(free.memory).toEqual({ x: null, y: null });
  });

  it("ignores the lead's rotation", () => {
    const turned = { ...lead, rotation: 45 };
    expect(computeSnap(["lead"], turned, 12, 47, scene(), emptySnapMemory()).snap.x).toBe(10);
  });

  it("without a lead gives no guides and no snap", () => {
    expect(computeSnap([], undefined, 100, 50, scene(), emptySnapMemory())).toEqual({
      guides: { vertical: [], horizontal: [] },
      snap: { x: null, y: null },
      memory: { x: null, y: null },
    });
  });
});
