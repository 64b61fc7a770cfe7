import { describe, expect, it } from "vitest";
import { importedLabel, isDesignRoot, readDesignFile, storedLabelSize } from "./designImport";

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

describe("a label size that falls back", () => {
  it.each<[string, Record<string, unknown>, unknown]>([
    ["nothing stated", stage({}), undefined],
    ["zero sizes, which state nothing", stage({ labelProperties: { labelWidth: 0, labelHeight: 0 }, designSize: { width: 0, height: 0 } }), undefined],
    ["sizes within the limits", stage({ labelProperties: { labelWidth: 50, labelHeight: 30 } }), undefined],
    ["a design size within the limits", stage({ designSize: { width: 302.36224, height: 151.18112 } }), undefined],
    ["negative sizes", stage({ labelProperties: { labelWidth: -50, labelHeight: -30 } }), { width: -50, height: -30 }],
    ["a huge width, the height from the design size", stage({ labelProperties: { labelWidth: 1e9 }, designSize: { width: 302.36224, height: 151.18112 } }), { width: 1e9, height: 40 }],
    ["a design size beyond the limits", stage({ designSize: { width: 1e12, height: 113.38584 } }), { width: 1e12 / 3.779528, height: 30 }],
    ["a text size", stage({ labelProperties: { labelWidth: "wide", labelHeight: 30 } }), { width: "wide", height: 30 }],
  ])("%s", (_what, root, refused) => {
    const label = importedLabel(root);
    if (refused === undefined) expect(label.refusedSize).toBeUndefined();
    else {
      const { width, height } = refused as { width: unknown; height: unknown };
      expect(label.refusedSize?.width).toEqual(typeof width === "number" ? expect.closeTo(width, 6) : width);
      expect(label.refusedSize?.height).toEqual(typeof height === "number" ? expect.closeTo(height, 6) : height);
    }
  });

  it.each<[unknown, unknown, [number, number], boolean]>([
    [50, 30, [50, 30], false],
    [10, 200, [10, 200], false],
    [-50, -30, [60, 30], true],
    [0, 0, [60, 30], true],
    [9.99, 30, [60, 30], true],
    [80, 200.01, [80, 30], true],
    [null, "40", [60, 30], true],
  ])("a stored label of %j x %j mm opens as %j", (width, height, [w, h], refused) => {
    const size = storedLabelSize(width, height);
    expect(size.width).toBeCloseTo(w, 6);
    expect(size.height).toBeCloseTo(h, 6);
    expect(size.refusedSize).toEqual(refused ? { width, height } : undefined);
  });
});

describe("readDesignFile", () => {
  it("counts every record and node the file held, the dropped and the changed", () => {
    const root = {
      className: "Stage",
      attrs: { width: 226.77168, height: 113.38584 },
      children: [{ className: "Layer", children: [
        { className: "Rect", attrs: { id: "ok", type: "rectangle", x: 10, y: 10, width: 20, height: 10 } },
        { className: "Text", attrs: { id: "untyped", text: "Hi", x: 5, y: 5 } },
        { className: "Star", attrs: { id: "odd", type: "star" } },
        { className: "Rect", attrs: { id: "far", type: "rectangle", x: 1e308 } },
        { className: "Text", attrs: { text: "no id" } },
      ] }],
    };
    const design = readDesignFile(root);
    expect(design.shapes.map((shape) => shape.id)).toEqual(["ok", "untyped", "far"]);
    expect({ found: design.found, changed: design.changed }).toEqual({ found: 5, changed: 2 });
    expect(design.refusedSize).toBeUndefined();
  });
});
