import { describe, expect, it } from "vitest";
import { MAX_FILE_NAME_BYTES, cutToBytes, exportFileName } from "./exportFileName";

const MOMENT = new Date(Date.UTC(2025, 2, 4, 5, 6, 7, 89));
const bytes = (text: string) => new TextEncoder().encode(text).length;
const SUFFIX = "-203dpi-2025-03-04";

describe("the export's file name", () => {
  it.each([
    ["Shipping", 300, MOMENT, "png", "Shipping-300dpi-2025-03-04.png"],
    ["", 203, MOMENT, "pdf", "design-203dpi-2025-03-04.pdf"],
    [undefined, 600, MOMENT, "json", "design-600dpi-2025-03-04.json"],
    ["../../etc/passwd", 203, MOMENT, "png", ".._.._etc_passwd-203dpi-2025-03-04.png"],
    ["a\\b\u0000c\nd\u007fe\u0085f", 203, MOMENT, "png", "a_b_c_d_e_f-203dpi-2025-03-04.png"],
    ["Ünïcode ラベル", 203, MOMENT, "png", "Ünïcode ラベル-203dpi-2025-03-04.png"],
    // 00:30 in a zone two hours east of UTC is still the day before there.
    ["Late", 203, new Date("2025-03-05T00:30:00+02:00"), "png", "Late-203dpi-2025-03-04.png"],
    // Direction marks go, whichever they are; a name of nothing else is no name.
    ["invoice\u202Efdp.exe", 203, MOMENT, "png", "invoicefdp.exe-203dpi-2025-03-04.png"],
    ["\u202Aa\u202Bb\u202Cc\u202Dd\u2066e\u2067f\u2068g\u2069h\u200Ei\u200Fj\u061Ck", 203, MOMENT, "pdf", "abcdefghijk-203dpi-2025-03-04.pdf"],
    ["\u202E\u2066\u200F", 203, MOMENT, "json", "design-203dpi-2025-03-04.json"],
    // Other invisible characters are the user's to keep.
    ["a\u200Db", 203, MOMENT, "png", "a\u200Db-203dpi-2025-03-04.png"],
    // A name of 288 letters is cut so that the whole name with its extension takes 255 bytes.
    ["x".repeat(288), 203, MOMENT, "json", `${"x".repeat(255 - SUFFIX.length - 5)}${SUFFIX}.json`],
    ["x".repeat(288), 203, MOMENT, "png", `${"x".repeat(255 - SUFFIX.length - 4)}${SUFFIX}.png`],
    // Two-byte letters: 232 bytes of room hold 116 of them.
    ["é".repeat(200), 203, MOMENT, "json", `${"é".repeat(116)}${SUFFIX}.json`],
    // Three-byte letters: 233 bytes of room hold 77 (231 bytes), not a part of the 78th.
    ["ラ".repeat(100), 203, MOMENT, "png", `${"ラ".repeat(77)}${SUFFIX}.png`],
    // Four-byte characters, pairs of surrogates in the page's text: 233 bytes hold 58, never half of one.
    ["😀".repeat(100), 203, MOMENT, "png", `${"😀".repeat(58)}${SUFFIX}.png`],
    // A letter and its accent stay together: "e" + U+0301 is three bytes; 232 bytes hold 77 of them.
    ["e\u0301".repeat(100), 203, MOMENT, "json", `${"e\u0301".repeat(77)}${SUFFIX}.json`],
    // A family (three people joined, 18 bytes) is one character: 233 bytes hold 12 of them.
    ["👨‍👩‍👧".repeat(20), 203, MOMENT, "png", `${"👨‍👩‍👧".repeat(12)}${SUFFIX}.png`],
  ])("%j at %i dpi as .%s", (name, dpi, moment, extension, expected) => {
    const got = exportFileName(name, dpi, moment, extension);
    expect(got).toBe(expected);
    expect(bytes(got)).toBeLessThanOrEqual(MAX_FILE_NAME_BYTES);
  });

  it("stays within the bound when the resolution from odd settings is itself too long", () => {
    const got = exportFileName("Shelf", "9".repeat(400) as unknown as number, MOMENT, "png");
    expect(bytes(got)).toBeLessThanOrEqual(MAX_FILE_NAME_BYTES);
    expect(got.startsWith("Shelf-999")).toBe(true);
    expect(got.endsWith(".png")).toBe(true);
  });
});

describe("a cut at a byte count", () => {
  it.each([
    ["abc", 5, "abc"],
    ["abc", 2, "ab"],
    ["aé", 2, "a"],
    ["a😀", 4, "a"],
    ["a😀", 5, "a😀"],
    ["", 0, ""],
    // One character bigger than all the room: its code points, as many as fit.
    [`e${"\u0301".repeat(10)}`, 7, "e\u0301\u0301\u0301"],
  ])("%j in %i bytes", (text, room, expected) => {
    expect(cutToBytes(text, room)).toBe(expected);
  });
});
