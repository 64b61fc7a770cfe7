import { afterEach, describe, expect, it } from "vitest";
import { labelGlobals, type LabelGlobals } from "./labelGlobals";
import { getLabelMargin, getLabelSize, getLabelType, relativeShapeSize } from "./labelMetrics";

const metricGlobals = ["labelWidth", "labelHeight", "labelMargin", "labelType", "pixelsPerMm"] as const;

function setGlobals(values: Partial<Record<(typeof metricGlobals)[number], unknown>>) {
  Object.assign(labelGlobals(), values as LabelGlobals);
}

afterEach(() => {
  for (const name of metricGlobals) delete labelGlobals()[name];
});

describe("label metrics", () => {
  it.each<[string, Partial<Record<(typeof metricGlobals)[number], unknown>>, string, { width: number; height: number; scale: number }]>([
    ["no globals, px", {}, "px", { width: 226.77168, height: 113.38584, scale: 1 }],
    ["no globals, mm", {}, "mm", { width: 60, height: 30, scale: 3.779528 }],
    ["no globals, in", {}, "in", { width: 2.3622047, height: 1.1811024, scale: 96.0000112 }],
    ["text sizes", { labelWidth: "50", labelHeight: "25" }, "mm", { width: 50, height: 25, scale: 3.779528 }],
    ["zero, empty and unreadable sizes", { labelWidth: 0, labelHeight: "", pixelsPerMm: "x" }, "px", { width: 226.77168, height: 113.38584, scale: 1 }],
    ["non-finite sizes", { labelWidth: Infinity, labelHeight: NaN }, "mm", { width: 60, height: 30, scale: 3.779528 }],
    ["own pixels per mm", { labelWidth: 10, labelHeight: 20, pixelsPerMm: 8 }, "px", { width: 80, height: 160, scale: 1 }],
  ])("gives the label size with %s", (_, globals, unit, size) => {
    setGlobals(globals);
    const result = getLabelSize(unit)!;
    expect(result.width).toBeCloseTo(size.width, 6);
    expect(result.height).toBeCloseTo(size.height, 6);
    expect(result.scale).toBeCloseTo(size.scale, 6);
  });

  it("gives nothing for another unit", () => {
    expect(getLabelSize("cm")).toBeUndefined();
    expect(getLabelMargin("pt")).toBeUndefined();
  });

  it.each<[unknown, string, number]>([
    [2, "px", 7.559056],
    [2, "mm", 2],
    [25.4, "in", 1],
    [undefined, "px", 0],
    ["abc", "mm", 0],
  ])("gives a margin of %j in %s as %f", (margin, unit, value) => {
    setGlobals({ labelMargin: margin });
    expect(getLabelMargin(unit)).toBeCloseTo(value, 6);
  });

  it.each<[unknown, string]>([
    [undefined, "rectangle"],
    ["", "rectangle"],
    ["circle", "circle"],
  ])("reads a label type of %j as %s", (type, result) => {
    setGlobals({ labelType: type });
    expect(getLabelType()).toBe(result);
  });

  it.each<[string, Partial<Record<(typeof metricGlobals)[number], unknown>>, [number, number, number], number]>([
    ["a fraction of 0", {}, [0, 5, 70], 1],
    ["a text box width", {}, [1.1, 5, 70], 125],
    ["a text box height", {}, [0.15, 2, 10], 18],
    ["a font size", {}, [0.1, 2, 10], 12],
    ["the minimum on a small label", { labelWidth: 10, labelHeight: 10 }, [1.1, 5, 70], 70],
  ])("sizes a new shape for %s", (_, globals, [fraction, step, minimum], size) => {
    setGlobals(globals);
    expect(relativeShapeSize(fraction, step, minimum)).toBe(size);
  });
});
