import { afterEach, describe, expect, it } from "vitest";
import { pointsBounds } from "./points";
import { flowerPoints, presetCategories, presetShapeFields, previewPath, starPoints } from "./pickerPresets";

const setLabel = (width: number, height: number) => Object.assign(globalThis, { labelWidth: width, labelHeight: height, pixelsPerMm: 3.779528 });
afterEach(() => setLabel(60, 30));
const presets = presetCategories.flatMap((category) => category.presets);
const preset = (n: number) => presets[n - 1];

describe("shape presets", () => {
  it("are 44 in nine categories", () => {
    expect(presetCategories.map((category) => category.presets.length)).toEqual([4, 5, 5, 5, 5, 5, 5, 5, 5]);
  });

  it.each<[string, number[], number, number]>([
    ["star (4, 10, 20)", starPoints(4, 10, 20), 40, 40],
    ["star (5, 8, 20)", starPoints(5, 8, 20), 38.04, 36.18],
    ["star (6, 10, 20)", starPoints(6, 10, 20), 34.64, 40],
    ["star (7, 5, 20)", starPoints(7, 5, 20), 39.0, 38.02],
    ["flower (5, 15, 20)", flowerPoints(5, 15, 20), 38.52, 37.17],
    ["flower (8, 15, 20)", flowerPoints(8, 15, 20), 39.32, 39.32],
  ])("%s has bounds %d x %d", (_name, points, width, height) => {
    const bounds = pointsBounds(points);
    expect(bounds.width).toBeCloseTo(width, 1);
    expect(bounds.height).toBeCloseTo(height, 1);
  });

  it("a star starts at its top tip and alternates outer and inner radii", () => {
    const points = starPoints(5, 8, 20);
    expect(points.length).toBe(20);
    expect(points[0]).toBeCloseTo(20, 12);
    expect(points[1]).toBeCloseTo(0, 12);
    expect(Math.hypot(points[2] - 20, points[3] - 20)).toBeCloseTo(8, 12);
  });

  it("a flower has one point per degree", () => {
    expect(flowerPoints(5, 15, 20).length).toBe(720);
  });

  it.each<[number[], string]>([
    [[5, 20, 35, 20], "M5,20 L35,20 Z"],
    [[1.005, 2.5, 3.333, 4.1], "M1,2.5 L3.33,4.1 Z"],
  ])("the preview path of %o is %s", (points, path) => {
    expect(previewPath(points)).toBe(path);
  });

  it("a star's stored points keep the generator's full precision", () => {
    expect(preset(16).extra.points).toEqual(starPoints(5, 8, 20));
  });

  it.each<[string, number, Record<string, unknown>]>([
    ["a line", 1, { width: 70, height: 1 }],
    ["the line at 45 degrees", 3, { width: 70, height: 1, rotation: 45 }],
    ["the line at 315 degrees", 4, { rotation: 315 }],
    ["the rectangle", 5, { width: 70, height: 45, cornerRadius: 0 }],
    ["the rounded rectangle", 6, { width: 70, height: 45, cornerRadius: 10 }],
    ["the circle", 7, { width: 55, height: 55 }],
    ["a polygon", 12, { width: 55, height: 55, sides: 6 }],
    ["a geometry of bounds 30 x 30", 8, { width: 45, height: 45 }],
    ["the lightning bolt", 34, { width: 30, height: 50 }],
    ["the trapezoid", 40, { width: 45, height: 30 }],
    ["the ellipse", 44, { width: 55, height: 45 }],
  ])("on a 60 x 30 mm label %s adds %o", (_name, n, expected) => {
    expect(presetShapeFields(preset(n))).toMatchObject(expected);
  });

  it("on a 10 x 10 mm label every preset is at least 30 px on each side with a factor, lines 1 px high", () => {
    setLabel(10, 10);
    for (const p of presets) {
      const { width, height } = presetShapeFields(p) as { width: number; height: number };
      expect(width).toBe(30);
      expect(height).toBe(p.kind === "line" ? 1 : 30);
    }
  });

  it("adds kinds: 4 lines, 2 rectangles, 2 circles, 5 polygons, 31 geometries", () => {
    const count = (kind: string) => presets.filter((p) => p.kind === kind).length;
    expect([count("line"), count("rectangle"), count("circle"), count("polygon"), count("geometry")]).toEqual([4, 2, 2, 5, 31]);
  });
});
