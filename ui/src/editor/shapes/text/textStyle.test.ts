import { describe, expect, it } from "vitest";
import { fittedBox } from "./textFit";
import { applyTextTransform, fontDescription, fontStyleOf, textDecorationOf } from "./textStyle";

describe("applyTextTransform", () => {
  it.each([
    ["hello WORLD", "capitalize", "Hello World"],
    ["two  blanks", "capitalize", "Two  Blanks"],
    ["Mixed Case", "uppercase", "MIXED CASE"],
    ["Mixed Case", "lowercase", "mixed case"],
    ["Mixed Case", "none", "Mixed Case"],
    ["Mixed Case", "shout", "Mixed Case"],
    [5, "none", "5"],
    [null, "uppercase", ""],
    [{ toString: 7 }, "none", ""],
  ])("%j with %s shows %j", (text, transform, shown) => {
    expect(applyTextTransform(text, transform)).toBe(shown);
  });
});

describe("font words", () => {
  it.each([
    [{}, "", "", '16px "sans-serif"'],
    [{ bold: true, italic: true, fontSize: 12, fontFamily: "Arial" }, "bold italic ", "", 'italic bold 12px "Arial"'],
    [{ underline: true, strikethrough: true, fontSize: 9, fontFamily: "Oswald" }, "", "underline line-through ", '9px "Oswald"'],
  ])("%j", (shape, style, decoration, description) => {
    expect(fontStyleOf(shape)).toBe(style);
    expect(textDecorationOf(shape)).toBe(decoration);
    expect(fontDescription(shape)).toBe(description);
  });
});

describe("fittedBox", () => {
  const box = { x: 100, y: 50, width: 80, height: 20 };
  it.each([
    // unwrapped: "content" hugs the text, keeping the top-left corner (60, 40)
    ["none", "content", { width: 50, height: 14 }, { width: 50, height: 14, x: 85, y: 47 }],
    // unwrapped: "bounds" only grows
    ["none", "bounds", { width: 50, height: 14 }, null],
    ["none", "bounds", { width: 120, height: 14 }, { width: 120, height: 20, x: 120, y: 50 }],
    // wrapped: the width stays, the height follows the lines, in both modes
    ["word", "content", { width: 50, height: 43.2 }, { width: 80, height: 43.2, x: 100, y: 61.6 }],
    ["char", "bounds", { width: 50, height: 14.4 }, { width: 80, height: 14.4, x: 100, y: 47.2 }],
    // within half a pixel and holding the text: nothing to do
    ["none", "content", { width: 79.6, height: 19.6 }, null],
    // a box short of its text by any fraction grows: Konva would drop what passes it
    ["none", "content", { width: 80.4, height: 19.6 }, { width: 80.4, height: 19.6, x: 100.2, y: 49.8 }],
    ["none", "bounds", { width: 50, height: 20.0000001 }, { width: 80, height: 20.0000001, x: 100, y: 50.00000005 }],
    ["word", "bounds", { width: 50, height: 20.3 }, { width: 80, height: 20.3, x: 100, y: 50.15 }],
  ])("wrap %s, mode %s, text %j", (wrap, mode, measured, expected) => {
    const result = fittedBox({ ...box, wrap: wrap as "none" }, measured, mode as "content");
    if (expected === null) expect(result).toBeNull();
    else for (const [key, value] of Object.entries(expected)) expect(result?.[key as keyof typeof expected]).toBeCloseTo(value, 9);
  });
});
