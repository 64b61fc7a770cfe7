// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { BUILT_IN_INTERFACE_FONTS, parseFontList, readInterfaceFonts } from "./interfaceFonts";

afterEach(() => {
  document.documentElement.style.removeProperty("--font-interface");
  vi.restoreAllMocks();
});

describe("parseFontList", () => {
  it.each([
    ['"Manrope", "Oswald", Arial', ["Manrope", "Oswald", "Arial"]],
    ['  "Product Sans",\n    "Elite Math"  ', ["Product Sans", "Elite Math"]],
    ["A,,\r\n, B ,", ["A", "B"]],
    ["", []],
    ['""', []],
  ])("%j gives %j", (value, families) => {
    expect(parseFontList(value)).toEqual(families);
  });
});

describe("readInterfaceFonts", () => {
  it("reads the families of the root element's --font-interface", () => {
    document.documentElement.style.setProperty("--font-interface", '"Manrope", "Courier Vorpin"');
    expect(readInterfaceFonts()).toEqual(["Manrope", "Courier Vorpin"]);
  });

  it("gives the built-in thirteen families when the sheet names none", () => {
    expect(readInterfaceFonts()).toEqual(BUILT_IN_INTERFACE_FONTS);
    expect(BUILT_IN_INTERFACE_FONTS).toHaveLength(13);
  });

  it("gives the built-in list and a console line when the style cannot be read", () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    vi.spyOn(window, "getComputedStyle").mockImplementation(() => {
      throw new Error("no style");
    });
    expect(readInterfaceFonts()).toEqual(BUILT_IN_INTERFACE_FONTS);
    expect(error).toHaveBeenCalledWith("Failed to load font interface:", expect.any(Error));
  });
});
