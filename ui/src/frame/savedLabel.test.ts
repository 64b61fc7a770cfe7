// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { labelGlobals } from "../editor/model/labelGlobals";
import { getLabelSize } from "../editor/model/labelMetrics";
import { LABEL_SETTINGS_KEY } from "../editor/model/labelSettings";
import { applySavedLabel } from "./savedLabel";

const globalNames = ["labelWidth", "labelHeight", "labelMargin", "labelType", "rulerUnit"] as const;

afterEach(() => {
  localStorage.clear();
  for (const name of globalNames) delete labelGlobals()[name];
});

describe("applySavedLabel", () => {
  it("gives the canvas the saved label", () => {
    localStorage.setItem(
      LABEL_SETTINGS_KEY,
      JSON.stringify({ version: 1, widthMm: 100, heightMm: 50, marginMm: 3, labelType: "circle", rulerUnit: "in", updatedAt: 1 }),
    );
    applySavedLabel();
    // A round label is as high as it is wide.
    expect(getLabelSize("mm")).toMatchObject({ width: 100, height: 100 });
    expect(labelGlobals()).toMatchObject({ labelMargin: 3, labelType: "circle", rulerUnit: "in" });
  });

  it.each([
    ["nothing saved", null],
    ["unusable settings", JSON.stringify({ version: 1, widthMm: 5, heightMm: 50, marginMm: 0, labelType: "rectangle", rulerUnit: "mm" })],
  ])("with %s leaves the default label", (_, text) => {
    if (text) localStorage.setItem(LABEL_SETTINGS_KEY, text);
    applySavedLabel();
    expect(getLabelSize("mm")).toMatchObject({ width: 60, height: 30 });
  });
});
