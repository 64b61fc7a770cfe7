import { afterEach, describe, expect, it } from "vitest";
import { labelGlobals } from "../../editor/model/labelGlobals";
import { buildLabelDescription, defaultLabelName, generateDesignKey } from "./labelNaming";

const GLOBALS = ["labelType", "labelWidth", "labelHeight"] as const;
afterEach(() => {
  for (const name of GLOBALS) delete labelGlobals()[name];
});

describe("defaultLabelName", () => {
  it.each([
    [{ labelType: "rectangle", labelWidth: 60, labelHeight: 30 }, "rectangle_60x30"],
    [{ labelType: "circle", labelWidth: 25.5, labelHeight: 25.5 }, "circle_25.5x25.5"],
    [{ labelType: "rectangle", labelWidth: 25.5, labelHeight: 40.0000000001 }, "rectangle_25.5x40"],
    [{ labelType: "", labelWidth: 0.1 + 0.2, labelHeight: 10 }, "rectangle_0.3x10"],
    [{ labelType: "rectangle", labelWidth: 4 * 25.4, labelHeight: 6 * 25.4 }, "rectangle_101.6x152.4"],
    [{}, "rectangle_50x50"],
    [{ labelType: "circle", labelWidth: Number.POSITIVE_INFINITY, labelHeight: Number.NaN }, "circle_0x50"],
  ])("%j gives %s", (globals, name) => {
    Object.assign(labelGlobals(), globals);
    expect(defaultLabelName()).toBe(name);
  });
});

describe("buildLabelDescription", () => {
  it("takes texts and values of text, barcode and QR shapes, lower-cased, each once", () => {
    const shapes = [
      { type: "text", text: "ABC" },
      { type: "text", text: "abc" },
      { type: "path-text", text: "Curved" },
      null,
      { type: "text", text: "Hello" },
      { type: "table", text: "cell" },
      { type: "qrcode", text: "abc" },
      { type: "barcode", text: "", value: "12345" },
      { type: "text", text: 7 },
    ];
    expect(buildLabelDescription(shapes)).toBe("abc hello 12345");
    expect(buildLabelDescription([{ type: "rectangle" }])).toBe("");
  });
});

describe("generateDesignKey", () => {
  it("draws 10 letters and digits, the ends of the generator's range included", () => {
    expect(generateDesignKey(() => 0)).toBe("AAAAAAAAAA");
    expect(generateDesignKey(() => 0.9999999999)).toBe("9999999999");
    expect(generateDesignKey()).toMatch(/^[A-Za-z0-9]{10}$/);
  });
});
