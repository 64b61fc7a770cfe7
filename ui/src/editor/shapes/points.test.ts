import { describe, expect, it } from "vitest";
import { fitPointsToBox, pointsBounds, regularPolygonPoints } from "./points";

describe("pointsBounds", () => {
  it.each([
    ["no points", [], { left: 0, top: 0, right: 0, bottom: 0, width: 0, height: 0 }],
    ["a lone number", [7], { left: 0, top: 0, right: 0, bottom: 0, width: 0, height: 0 }],
    ["one point", [3, 4], { left: 3, top: 4, right: 3, bottom: 4, width: 0, height: 0 }],
    ["a triangle", [10, 0, 20, 30, -5, 10], { left: -5, top: 0, right: 20, bottom: 30, width: 25, height: 30 }],
    ["an unpaired tail", [0, 0, 10, 10, 99], { left: 0, top: 0, right: 10, bottom: 10, width: 10, height: 10 }],
  ])("%s", (_, points, expected) => {
    expect(pointsBounds(points)).toEqual(expected);
  });
});

describe("fitPointsToBox", () => {
  it("stretches the bounding box onto the box, keeping proportions within each axis", () => {
    expect(fitPointsToBox([10, 10, 20, 10, 15, 30], 100, 40)).toEqual([0, 0, 100, 0, 50, 40]);
  });

  it("puts points sharing one x on the box's vertical centre line", () => {
    expect(fitPointsToBox([5, 0, 5, 10, 5, 20], 60, 40)).toEqual([30, 0, 30, 20, 30, 40]);
  });

  it("puts points sharing one y on the horizontal centre line", () => {
    expect(fitPointsToBox([0, 3, 10, 3], 50, 8)).toEqual([0, 4, 50, 4]);
  });
});

describe("regularPolygonPoints", () => {
  it("starts at the top centre and goes clockwise on screen", () => {
    const square = regularPolygonPoints(4, 50, 50);
    const rounded = square.map((v) => Math.round(v * 1e9) / 1e9);
    expect(rounded).toEqual([50, 0, 100, 50, 50, 100, 0, 50]);
  });

  it.each([3, 5, 6, 8])("gives %i vertices", (sides) => {
    expect(regularPolygonPoints(sides, 100, 100)).toHaveLength(sides * 2);
  });

  it("a pentagon fitted into a 100 x 50 box touches all four sides", () => {
    const fitted = fitPointsToBox(regularPolygonPoints(5, 100, 100), 100, 50);
    expect(pointsBounds(fitted)).toEqual({ left: 0, top: 0, right: 100, bottom: 50, width: 100, height: 50 });
  });
});
