// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import type { LabelGlobals } from "../editor/model/labelGlobals";
import { LABEL_SETTINGS_KEY } from "../editor/model/labelSettings";
import { uiStore } from "../editor/store/uiStore";
import { currentLabelSettings, saveCurrentLabelSettings } from "./currentLabelSettings";

const names = ["labelWidth", "labelHeight", "labelMargin", "labelType"] as const;

function setGlobals(globals: LabelGlobals) {
  Object.assign(window, globals);
}

afterEach(() => {
  for (const name of names) delete window[name];
  localStorage.clear();
  uiStore.setState({ rulerUnit: "mm" });
});

describe("currentLabelSettings", () => {
  it.each<[string, LabelGlobals, unknown, object]>([
    ["the open label", { labelWidth: 100, labelHeight: 50, labelMargin: 3, labelType: "rectangle" }, "in",
      { widthMm: 100, heightMm: 50, marginMm: 3, labelType: "rectangle", rulerUnit: "in" }],
    ["a round label is as high as wide", { labelWidth: 40, labelHeight: 90, labelType: "circle" }, "mm",
      { widthMm: 40, heightMm: 40, marginMm: 0, labelType: "circle", rulerUnit: "mm" }],
    ["missing globals and unit take the defaults", {}, undefined,
      { widthMm: 60, heightMm: 30, marginMm: 0, labelType: "rectangle", rulerUnit: "mm" }],
    ["an unknown shape is a rectangle", { labelType: "hexagon", labelWidth: 0 }, "",
      { widthMm: 60, heightMm: 30, marginMm: 0, labelType: "rectangle", rulerUnit: "mm" }],
  ])("%s", (_, globals, unit, expected) => {
    setGlobals(globals);
    expect(currentLabelSettings(unit)).toEqual(expected);
  });
});

describe("saveCurrentLabelSettings", () => {
  it("stores the open label with the view's ruler unit", () => {
    setGlobals({ labelWidth: 80, labelHeight: 40, labelMargin: 1, labelType: "rectangle" });
    uiStore.setState({ rulerUnit: "in" });
    saveCurrentLabelSettings();
    expect(JSON.parse(localStorage.getItem(LABEL_SETTINGS_KEY)!)).toMatchObject({
      version: 1, widthMm: 80, heightMm: 40, marginMm: 1, labelType: "rectangle", rulerUnit: "in",
    });
  });

  it("keeps the stored record when the open size is out of range", () => {
    localStorage.setItem(LABEL_SETTINGS_KEY, "kept");
    setGlobals({ labelWidth: 500 });
    saveCurrentLabelSettings();
    expect(localStorage.getItem(LABEL_SETTINGS_KEY)).toBe("kept");
  });
});
