import { describe, expect, it } from "vitest";
import { captionText, checkLabelSetup, chipText, convertFields, fieldsInMm, isChipActive, previewBox, type SetupFields } from "./setupRules";

describe("label set-up checks", () => {
  it.each<[string, SetupFields, string | null, Record<string, unknown>?]>([
    ["width 9 mm", { width: 9, height: 30, margin: 0 }, "setup.err_width_min", { n: 10, m: "0.39" }],
    ["width 201 mm", { width: 201, height: 30, margin: 0 }, "setup.err_width_max", { n: 200, m: "7.87" }],
    ["height 9.9 mm", { width: 60, height: 9.9, margin: 0 }, "setup.err_height_min", { n: 10, m: "0.39" }],
    ["height 250 mm", { width: 60, height: 250, margin: 0 }, "setup.err_height_max", { n: 200, m: "7.87" }],
    ["margin -1 mm", { width: 60, height: 30, margin: -1 }, "setup.err_margin_min", { n: 0 }],
    ["margin 51 mm", { width: 200, height: 200, margin: 51 }, "setup.err_margin_max", { n: 50, m: "1.97" }],
    ["margin 11 mm on 30 x 20", { width: 30, height: 20, margin: 11 }, "setup.err_margin_half"],
    ["margin 10 mm on 30 x 20", { width: 30, height: 20, margin: 10 }, null],
    ["the first broken rule decides", { width: 5, height: 500, margin: 99 }, "setup.err_width_min", { n: 10, m: "0.39" }],
    ["an emptied width", { width: NaN, height: 30, margin: 0 }, "setup.err_width_min", { n: 10, m: "0.39" }],
    ["an emptied height", { width: 60, height: NaN, margin: 0 }, "setup.err_height_min", { n: 10, m: "0.39" }],
    ["an emptied margin", { width: 60, height: 30, margin: NaN }, "setup.err_margin_min", { n: 0 }],
    ["an infinite width", { width: Infinity, height: 30, margin: 0 }, "setup.err_width_min", { n: 10, m: "0.39" }],
  ])("%s", (_name, fields, key, params) => {
    const problem = checkLabelSetup(fields);
    expect(problem?.key ?? null).toBe(key);
    if (params) expect(problem?.params).toEqual(params);
  });

  it.each([
    [0.39, "setup.err_width_min"],
    [0.4, null],
  ])("%s in wide is checked in mm", (width, key) => {
    const mm = fieldsInMm({ width, height: 1, margin: 0 }, "in");
    expect(checkLabelSetup(mm)?.key ?? null).toBe(key);
    if (key === null) expect(mm.width).toBeCloseTo(10.16, 10);
  });
});

describe("unit switch of the fields", () => {
  it("80 mm shows 3.15 in and 80 mm again", () => {
    const inches = convertFields({ width: 80, height: 30, margin: 2 }, "in");
    expect(inches).toEqual({ width: 3.15, height: 1.18, margin: 0.08 });
    expect(convertFields(inches, "mm").width).toBe(80);
  });
});

describe("quick sizes and preview", () => {
  it.each([
    [0.75, 0.75, true],
    [0.75, 0.76, false],
    [30, 30.004, true],
  ])("chip %s at %s is filled: %s", (preset, value, filled) => {
    expect(isChipActive(preset, value)).toBe(filled);
  });

  it.each([
    [0.75, "in", "0.75"],
    [1.25, "in", "1.25"],
    [40, "mm", "40"],
  ] as const)("chip %s in %s reads %s", (preset, unit, text) => expect(chipText(preset, unit)).toBe(text));

  it.each([
    [200, 100, false, "mm", { width: 180, height: 90 }],
    [50, 20, false, "mm", { width: 125, height: 50 }],
    [60, 30, true, "mm", { width: 150, height: 150 }],
    [2, 1, false, "in", { width: 127, height: 63.5 }],
  ] as const)("preview of %s x %s (circle %s, %s)", (w, h, circle, unit, box) => {
    expect(previewBox(w, h, circle, unit)).toEqual(box);
  });

  it.each([
    [60, "mm", "60 mm"],
    [2.3622, "in", '2.36"'],
    [2.5, "in", '2.5"'],
  ] as const)("caption of %s %s", (value, unit, text) => expect(captionText(value, unit)).toBe(text));
});
