import { describe, expect, it } from "vitest";
import { SHAPE_TYPES, type TableCell } from "../shape";
import { baseShapeDefaults, fontDefaults } from "../sharedDefaults";
import { kindTrait, shapeDefaults } from "./index";
import { defaultQrText } from "./qrcode";

describe("shapeDefaults", () => {
  it.each(SHAPE_TYPES.map((type) => [type]))("gives %s a record of its own kind that says what it can show", (type) => {
    const defaults = shapeDefaults(type);
    expect(defaults.type).toBe(type);
    expect(typeof defaults.hasFill).toBe("boolean");
    expect(typeof defaults.hasStrokeWidth).toBe("boolean");
    // Whatever offers a font starts with one.
    if (kindTrait(type, "font") !== "never") expect(Object.keys(defaults)).toEqual(expect.arrayContaining(Object.keys(fontDefaults)));
    // A text's letters are its outline; a kind without a stroke width draws none.
    if (!defaults.hasStrokeWidth) expect(defaults.strokeWidth).toBe(0);
  });

  it("gives the default table rows and columns that fill its box", () => {
    const table = shapeDefaults("table") as { width: number; height: number; rows: number; cols: number; rowHeights: number[]; colWidths: number[]; cells: TableCell[][] };
    const sum = (list: number[]) => list.reduce((a, b) => a + b, 0);
    expect([table.rowHeights.length, table.colWidths.length]).toEqual([table.rows, table.cols]);
    expect([sum(table.colWidths), sum(table.rowHeights)]).toEqual([table.width, table.height]);
    expect(table.cells.map((row) => row.length)).toEqual(Array(table.rows).fill(table.cols));
  });

  it("starts a QR code with the text it encodes until the user types another", () => {
    expect(shapeDefaults("qrcode").text).toBe(defaultQrText);
  });

  it.each([["sticker"], [""], [undefined]])("gives the base defaults alone for %j, without type or capability flags", (type) => {
    const defaults = shapeDefaults(type);
    expect(defaults).toBe(baseShapeDefaults);
    expect(defaults).not.toHaveProperty("type");
    expect(defaults).not.toHaveProperty("hasFill");
    expect(defaults).not.toHaveProperty("hasStrokeWidth");
  });

  it("shares constants that cannot be changed in place", () => {
    const table = shapeDefaults("table");
    expect(Object.isFrozen(table)).toBe(true);
    expect(() => (table.colWidths as number[]).push(1)).toThrow(TypeError);
    expect(Object.isFrozen(fontDefaults)).toBe(true);
  });

  it.each([["sticker"], [""], [undefined]])("gives %j no kind traits", (type) => {
    expect(kindTrait(type, "isText")).toBeUndefined();
  });

  it("gives every cell of the default table a record of its own", () => {
    const cells = shapeDefaults("table").cells as TableCell[][];
    expect(new Set(cells.flat()).size).toBe(9);
  });
});
