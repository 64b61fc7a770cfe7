import { describe, expect, it } from "vitest";
import { pathTextPathData } from "./pathTextPath";

const points = (data: string) =>
  data
    .slice(1)
    .split(" L")
    .map((p) => p.split(",").map(Number));

const shape = { pathStyle: "circle" as const, pathStyleWaveCycles: 3, pathOffset: 0, horizontalAlign: "center" };

describe("pathTextPathData", () => {
  it.each([
    // the path starts opposite the place where the middle of a centred text sits
    ["left", [100, 50]],
    ["center", [50, 100]],
    ["right", [0, 50]],
    ["bottom-center", [50, 0]],
  ])("a circle aligned %s starts at %j and runs 361 points round", (align, first) => {
    const list = points(pathTextPathData({ ...shape, horizontalAlign: align }, 100, 100));
    expect(list).toHaveLength(361);
    expect(list[0]).toEqual(first);
    expect(list[360]).toEqual(first);
  });

  it("runs clockwise on screen, and anticlockwise for bottom-center", () => {
    expect(points(pathTextPathData(shape, 100, 100))[90]).toEqual([0, 50]);
    expect(points(pathTextPathData({ ...shape, horizontalAlign: "left" }, 100, 100))[90]).toEqual([50, 100]);
    expect(points(pathTextPathData({ ...shape, horizontalAlign: "bottom-center" }, 100, 100))[90]).toEqual([0, 50]);
    expect(points(pathTextPathData({ ...shape, horizontalAlign: "bottom-center" }, 100, 100))[270]).toEqual([100, 50]);
  });

  it("moves the text a quarter turn clockwise for an offset of a quarter of the mean circumference", () => {
    const quarter = (2 * Math.PI * 50) / 4;
    const moved = points(pathTextPathData({ ...shape, pathOffset: quarter }, 100, 100));
    // the start moves from the bottom (50, 100) a quarter turn on to the left (0, 50)
    expect(moved[0]).toEqual([0, 50]);
  });

  it("writes at most two decimals without trailing zeros", () => {
    const data = pathTextPathData({ ...shape, horizontalAlign: "left" }, 30, 30);
    expect(data.startsWith("M30,15 L30,15.26 L29.99,15.52")).toBe(true);
  });

  it("draws a wave of the given cycles across the width, shifted left by the offset", () => {
    const wave = { ...shape, pathStyle: "wave" as const, pathStyleWaveCycles: 2 };
    const list = points(pathTextPathData(wave, 100, 40));
    expect(list).toHaveLength(100);
    expect(list[0]).toEqual([0, 20]);
    expect(list[12]).toEqual([12, expect.closeTo(20 + 20 * Math.sin((12 / 100) * 2 * Math.PI * 2), 2)]);
    expect(list[25][1]).toBeCloseTo(20, 9);
    const shifted = points(pathTextPathData({ ...wave, pathOffset: 12 }, 100, 40));
    expect(shifted[0][1]).toBe(list[12][1]);
  });

  it.each([
    [{ ...shape, pathStyle: "spiral" }, 100],
    [{ ...shape, pathStyle: "wave" }, 0],
  ])("gives empty data for %j at width %s", (fields, w) => {
    expect(pathTextPathData(fields as typeof shape, w, 50)).toBe("");
  });
});
