import { describe, expect, it } from "vitest";
import { importedLabel, isDesignRoot } from "./designImport";

const stage = (extra: Record<string, unknown>) => ({ className: "Stage", children: [{ className: "Layer", children: [] }], ...extra });

describe("isDesignRoot", () => {
  it.each([
    [[1, 2], false],
    [null, false],
    [{ className: "", children: [1] }, false],
    [{ className: "Stage", children: 0 }, false],
    [{ className: "Stage", children: null }, false],
    [{ className: "Stage" }, false],
    [{ className: "Stage", children: [] }, true],
  ])("%j is a design: %s", (root, expected) => {
    expect(isDesignRoot(root)).toBe(expected);
  });
});

describe("importedLabel", () => {
  it.each([
    ["the label properties", stage({ labelProperties: { labelWidth: 50, labelHeight: 30 } }), [50, 30]],
    ["the design size in px", stage({ designSize: { width: 302.36224, height: 151.18112 } }), [80, 40]],
    ["the stage attrs without a design size", stage({ attrs: { width: 302.36224, height: 151.18112 } }), [80, 40]],
    ["the fallback for zero and missing sizes", stage({ designSize: { width: 0 } }), [60, 30]],
    ["the design size for a huge label size", stage({ labelProperties: { labelWidth: 1e9, labelHeight: 30 }, designSize: { width: 302.36224, height: 151.18112 } }), [80, 30]],
    ["the fallback for a huge design size", stage({ designSize: { width: 1e12, height: 1e12 } }), [60, 30]],
    ["the fallback for text and negative sizes", stage({ labelProperties: { labelWidth: "1e400", labelHeight: -40 } }), [60, 30]],
    ["the fallback for sizes below the limit", stage({ labelProperties: { labelWidth: 5, labelHeight: 9.99 }, designSize: { width: 10, height: 10 } }), [60, 30]],
  ])("takes %s", (_what, root, [width, height]) => {
    const label = importedLabel(root);
    expect(label.labelWidth).toBeCloseTo(width, 6);
    expect(label.labelHeight).toBeCloseTo(height, 6);
  });

  it.each([
    [{ name: "Shelf", labelType: "circle", margin: 2 }, { labelName: "Shelf", labelType: "circle", labelMargin: 2 }],
    [{ name: 42, labelType: "star", margin: 1e9 }, { labelName: "", labelType: "rectangle", labelMargin: 0 }],
    [{ name: ["x"], labelType: null, margin: 26 }, { labelName: "", labelType: "rectangle", labelMargin: 0 }],
    [{ margin: -1 }, { labelName: "", labelType: "rectangle", labelMargin: 0 }],
  ])("reads the name, type and margin of %j as text and sizes within the limits", (properties, expected) => {
    const label = importedLabel(stage({ labelProperties: { labelWidth: 50, labelHeight: 50, ...properties } }));
    expect(label).toMatchObject(expected);
  });
});
