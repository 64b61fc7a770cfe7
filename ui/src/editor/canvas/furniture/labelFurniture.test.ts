import { describe, expect, it } from "vitest";
import type { Shape } from "../../model/shape";
import { borderOutline, guideLines, lockMarkCentres, marginOutline } from "./labelFurniture";

describe("label outlines", () => {
  it.each([
    ["a rectangular border covers the label", borderOutline(200, 100, "rectangle"), { kind: "rect", x: 0, y: 0, width: 200, height: 100 }],
    ["a round border fits the shorter side", borderOutline(200, 100, "circle"), { kind: "circle", x: 100, y: 50, radius: 50 }],
    ["a margin guide is inset on all sides", marginOutline(200, 100, "rectangle", 10), { kind: "rect", x: 10, y: 10, width: 180, height: 80 }],
    ["a round margin guide shrinks the radius", marginOutline(100, 100, "circle", 10), { kind: "circle", x: 50, y: 50, radius: 40 }],
    ["no margin, no guide", marginOutline(200, 100, "rectangle", 0), null],
    ["a round label whose margin leaves nothing has no guide", marginOutline(100, 100, "circle", 50), null],
  ])("%s", (_, outline, expected) => {
    expect(outline).toEqual(expected);
  });
});

describe("guideLines", () => {
  it("draws verticals across the height and horizontals across the width", () => {
    expect(guideLines({ vertical: [100, 0], horizontal: [50] }, 200, 100)).toEqual([
      [100, 0, 100, 100],
      [0, 0, 0, 100],
      [0, 50, 200, 50],
    ]);
  });
});

describe("lockMarkCentres", () => {
  it("marks only selected shapes that are locked", () => {
    const shapes = [
      { id: "a", type: "rectangle", x: 1, y: 2, width: 5, height: 5, locked: true },
      { id: "b", type: "rectangle", x: 3, y: 4, width: 5, height: 5, locked: true },
      { id: "c", type: "rectangle", x: 5, y: 6, width: 5, height: 5 },
    ] as Shape[];
    expect(lockMarkCentres(shapes, ["c", "b"])).toEqual([{ id: "b", x: 3, y: 4 }]);
  });
});
