// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import type { LabelGlobals } from "../editor/model/labelGlobals";
import { LABEL_SETTINGS_KEY } from "../editor/model/labelSettings";
import { shapeSizeName } from "../editor/model/labelMetrics";
import { startupGlobals } from "./startupGlobals";

// The four globals the main page's body script sets before the bundle runs.
const PAGE_GLOBALS: LabelGlobals = { designKey: "", labelContent: null, pixelsPerMm: 3.779528 };

const settings = (fields: Record<string, unknown>) =>
  JSON.stringify({ version: 1, widthMm: 50, heightMm: 80, marginMm: 2, labelType: "rectangle", rulerUnit: "mm", updatedAt: 1, ...fields });

// The built-in label of a first start.
const FIRST_START = {
  designId: 0,
  designKey: "",
  labelName: "rectangle_60x30",
  labelWidth: 60,
  labelHeight: 30,
  labelMargin: 0,
  labelType: "rectangle",
  isNewDesign: true,
  pixelsPerMm: 3.779528,
  labelContent: null,
};

afterEach(() => localStorage.clear());

describe("startupGlobals", () => {
  it.each<[string, string | null, LabelGlobals, LabelGlobals]>([
    ["nothing saved: the built-in label, new", null, {}, FIRST_START],
    [
      "saved settings of a round label: as high as wide",
      settings({ widthMm: 50, heightMm: 80, labelType: "circle", rulerUnit: "in" }),
      {},
      { ...FIRST_START, labelName: "circle_50x50", labelWidth: 50, labelHeight: 50, labelMargin: 2, labelType: "circle", rulerUnit: "in" },
    ],
    [
      "saved settings with fractional sizes",
      settings({ widthMm: 50.8, heightMm: 25.4, marginMm: 0 }),
      {},
      { ...FIRST_START, labelName: "rectangle_50.8x25.4", labelWidth: 50.8, labelHeight: 25.4, rulerUnit: "mm" },
    ],
    ["a partial saved record counts as none", JSON.stringify({ version: 1, widthMm: 80, heightMm: 40 }), {}, FIRST_START],
    ["saved sizes out of range count as none", settings({ widthMm: 5 }), {}, FIRST_START],
    ["unreadable saved text counts as none", "{not json", {}, FIRST_START],
    [
      "saved settings win over a host page's defaults",
      settings({}),
      { __labelDefaults: { designKey: "HOSTKEY123", labelWidth: 100, labelName: "Host" } },
      { ...FIRST_START, labelName: "rectangle_50x80", labelWidth: 50, labelHeight: 80, labelMargin: 2, rulerUnit: "mm" },
    ],
    [
      "a host page's defaults when nothing is saved; sizes only when numbers",
      null,
      {
        __labelDefaults: {
          designKey: "HOSTKEY123",
          labelName: "Shelf",
          labelWidth: 100,
          labelHeight: "40" as unknown as number,
          labelType: "circle",
          labelContent: { version: 1 },
        },
      },
      { ...FIRST_START, designKey: "HOSTKEY123", labelName: "Shelf", labelWidth: 100, labelType: "circle", labelContent: { version: 1 } },
    ],
    [
      "a host page's zero width and empty fields fall back",
      null,
      { __labelDefaults: { labelWidth: 0, labelName: "New Design", labelType: "" } },
      FIRST_START,
    ],
    [
      "an existing design (row id) reads no settings and is not new",
      settings({ widthMm: 100, heightMm: 50 }),
      { designId: 5, labelWidth: 70, labelName: "Kept" },
      { designId: 5, designKey: "", labelName: "Kept", labelWidth: 70, labelHeight: 30, labelMargin: 0, labelType: "rectangle", pixelsPerMm: 3.779528, labelContent: null },
    ],
    [
      "an existing design (key) keeps its key",
      settings({}),
      { designKey: "ABCDEFGHIJ", labelName: "  " },
      { designId: 0, designKey: "ABCDEFGHIJ", labelName: "rectangle_60x30", labelWidth: 60, labelHeight: 30, labelMargin: 0, labelType: "rectangle", pixelsPerMm: 3.779528, labelContent: null },
    ],
    [
      "a blank key is no existing design",
      settings({ widthMm: 40, heightMm: 20 }),
      { designKey: "   " },
      { ...FIRST_START, designKey: "   ", labelName: "rectangle_40x20", labelWidth: 40, labelHeight: 20, labelMargin: 2, rulerUnit: "mm" },
    ],
    ["a zero pixel scale falls back", null, { pixelsPerMm: 0 }, FIRST_START],
  ])("%s", (_, stored, given, expected) => {
    if (stored !== null) localStorage.setItem(LABEL_SETTINGS_KEY, stored);
    const result = startupGlobals({ ...PAGE_GLOBALS, ...given });
    const { __labelDefaults, ...written } = result;
    expect(__labelDefaults).toEqual(given.__labelDefaults);
    expect(written).toStrictEqual(expected);
  });

  it("reads the saved settings only when no existing design is open", () => {
    const read = vi.fn(() => null);
    startupGlobals({ ...PAGE_GLOBALS, labelContent: { version: 1 } }, read);
    startupGlobals({ ...PAGE_GLOBALS, designId: 3 }, read);
    expect(read).not.toHaveBeenCalled();
    startupGlobals({ ...PAGE_GLOBALS, designId: -1 }, read);
    expect(read).toHaveBeenCalledOnce();
  });

  it("looks at the start-up globals alone, not at the rest of the window", () => {
    const startupNames = ["designId", "designKey", "labelName", "labelWidth", "labelHeight", "labelMargin", "labelType",
      "rulerUnit", "isNewDesign", "pixelsPerMm", "labelContent", "__labelDefaults"];
    const result = startupGlobals(globalThis as unknown as LabelGlobals);
    expect(Object.keys(result).filter((name) => !startupNames.includes(name))).toEqual([]);
  });
});

describe("shapeSizeName", () => {
  it.each([
    ["rectangle", 60, 30, "rectangle_60x30"],
    ["rectangle", 50.8, 25.4, "rectangle_50.8x25.4"],
    ["rectangle", 101.6, 152.39999999999998, "rectangle_101.6x152.4"],
    ["circle", 40.0000004, 39.9999996, "circle_40x40"],
    ["circle", 40.006, 12.5, "circle_40.01x12.5"],
    ["rectangle", Number.NaN, Number.POSITIVE_INFINITY, "rectangle_0x0"],
  ])("%s %d x %d is named %s", (type, width, height, name) => {
    expect(shapeSizeName(type, width, height)).toBe(name);
  });
});

describe("initGlobalConfiguration", () => {
  const names = ["designId", "designKey", "labelName", "labelWidth", "labelHeight", "labelMargin", "labelType", "rulerUnit", "isNewDesign", "pixelsPerMm", "labelContent"];

  afterEach(() => {
    for (const name of names) delete (window as unknown as Record<string, unknown>)[name];
  });

  it("fills the window's globals once per page load and says so on the console", async () => {
    vi.resetModules();
    const { initGlobalConfiguration } = await import("./startupGlobals");
    const log = vi.spyOn(console, "log").mockImplementation(() => undefined);
    localStorage.setItem(LABEL_SETTINGS_KEY, settings({ widthMm: 100, heightMm: 50, rulerUnit: "in" }));
    initGlobalConfiguration();
    expect(window).toMatchObject({ labelWidth: 100, labelHeight: 50, labelName: "rectangle_100x50", rulerUnit: "in", isNewDesign: true });
    expect(log).toHaveBeenCalledWith("Global configuration initialized:", {
      designId: 0,
      designKey: "",
      labelName: "rectangle_100x50",
      labelWidth: 100,
      labelHeight: 50,
      labelType: "rectangle",
      pixelsPerMm: 3.779528,
    });

    window.labelWidth = 0;
    localStorage.clear();
    initGlobalConfiguration();
    expect(window.labelWidth).toBe(0);
    expect(log).toHaveBeenCalledOnce();
    log.mockRestore();
  });
});
