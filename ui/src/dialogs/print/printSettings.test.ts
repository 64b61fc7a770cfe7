import { describe, expect, it } from "vitest";
import { buildPrintPayload } from "./printPayload";
import { copiesFromField, dpiChoices, driverRoadKey, marginFromField } from "./printChoices";
import { INITIAL_PRINT_SETTINGS, printSettingsText, restorePrintSettings } from "./printSettings";

describe("restorePrintSettings", () => {
  it.each([
    ["nothing stored", null, {}],
    ["an empty record", "{}", {}],
    ["zero dpi and depth, empty protocol and name", '{"printerName":"","protocol":"","dpi":0,"printDepth":0,"rotate90":false}', {}],
    ["JSON that is no record", "5", {}],
    [
      "every value",
      '{"printerName":"Zebra","protocol":"ZPL","dpi":300,"offsetX":-1.5,"offsetY":2,"rotate90":true,"printDepth":15}',
      { printerName: "Zebra", protocol: "ZPL", dpi: 300, offsetX: -1.5, offsetY: 2, rotate90: true, printDepth: 15 },
    ],
    ["values as stored, unchecked", '{"dpi":360,"printDepth":9,"protocol":"zpl"}', { dpi: 360, printDepth: 9, protocol: "zpl" }],
  ])("%s", (_, text, expected) => {
    const restored = restorePrintSettings(text);
    expect(restored.settings).toEqual({ ...INITIAL_PRINT_SETTINGS, ...expected });
    expect(restored.error).toBeUndefined();
  });

  it("text that is not JSON keeps the initial values and gives the error", () => {
    const restored = restorePrintSettings("{not json");
    expect(restored.settings).toEqual(INITIAL_PRINT_SETTINGS);
    expect(restored.error).toBeInstanceOf(SyntaxError);
  });

  it("the stored text has the seven keys in their order and no copies", () => {
    const text = printSettingsText({ ...INITIAL_PRINT_SETTINGS, printerName: "P", ...{ copies: 3 } } as never);
    expect(text).toBe('{"printerName":"P","protocol":"windows_printing","dpi":203,"offsetX":0,"offsetY":0,"rotate90":false,"printDepth":12}');
  });
});

describe("buildPrintPayload", () => {
  it("fills the eleven fields in their order", () => {
    const settings = { printerName: "Q", protocol: "TSPL", dpi: 300, offsetX: 1, offsetY: 2, rotate90: true, printDepth: 7 };
    const payload = buildPrintPayload(settings, 1.5, "data:image/png;base64,AA==", { width: 50, height: 30 });
    expect(JSON.stringify(payload)).toBe(
      '{"printerName":"Q","imageData":"data:image/png;base64,AA==","width":50,"height":30,"offsetX":1,"offsetY":2,' +
        '"copies":1.5,"dpi":300,"protocol":"TSPL","rotate90":true,"printDepth":7}',
    );
  });

  it.each([
    [undefined, undefined, 60, 40],
    [0, "x", 60, 40],
    ["50", 30, 50, 30],
  ])("label globals %s x %s give %s x %s mm", (labelWidth, labelHeight, width, height) => {
    Object.assign(globalThis, { labelWidth, labelHeight });
    const payload = buildPrintPayload(INITIAL_PRINT_SETTINGS, 1, "x");
    expect([payload.width, payload.height]).toEqual([width, height]);
  });
});

describe("choices", () => {
  it.each([
    [null, ["203", "300", "600"]],
    [0, ["203", "300", "600"]],
    [300, ["203", "300", "600"]],
    [360, ["203", "300", "360", "600"]],
    [150, ["150", "203", "300", "600"]],
  ])("a detected resolution of %s offers %s", (detected, values) => {
    expect(dpiChoices(detected).map((choice) => choice.value)).toEqual(values);
  });

  it.each([
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15", "print.protocol_macos"],
    ["Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)", "print.protocol_linux"],
    ["Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Edg/120.0", "print.protocol_windows"],
  ])("the driver road under %s is named by %s", (agent, key) => {
    expect(driverRoadKey(agent)).toBe(key);
  });

  it.each([
    ["", 1, 0],
    ["0", 1, 0],
    ["-3", 1, -3],
    ["1.5", 1.5, 1.5],
    ["4", 4, 4],
  ])("the field text %j gives %s copies and a margin of %s mm", (text, copies, margin) => {
    expect(copiesFromField(text)).toBe(copies);
    expect(marginFromField(text)).toBe(margin);
  });
});
