import { afterEach, describe, expect, it } from "vitest";
import { takeAutoFitMark } from "../../editor/shapes/text/autoFitMarks";
import type { ShapeType } from "../../editor/model/shape";
import { newShapeFields } from "./newShapes";

const setLabel = (width: number, height: number) => Object.assign(globalThis, { labelWidth: width, labelHeight: height, pixelsPerMm: 3.779528 });
afterEach(() => setLabel(60, 30));

describe("the sidebar's new shapes", () => {
  it.each<[number, number, ShapeType, Record<string, number>]>([
    [60, 30, "text", { width: 125, height: 18, fontSize: 12 }],
    [60, 30, "path-text", { width: 80, height: 80, fontSize: 12 }],
    [60, 30, "barcode", { width: 80, height: 40, fontSize: 9 }],
    [60, 30, "qrcode", { width: 55, height: 55 }],
    [100, 100, "text", { width: 415, height: 56, fontSize: 38 }],
    [100, 100, "qrcode", { width: 190, height: 190 }],
    [100, 100, "table", { width: 180, height: 40, rows: 2, cols: 3 }],
  ])("on a %d x %d mm label, %s", (width, height, entry, expected) => {
    setLabel(width, height);
    expect(newShapeFields(entry)).toMatchObject(expected);
  });

  it("a new text is marked to fit its text, once", () => {
    const props = newShapeFields("text");
    expect(takeAutoFitMark(props.id as string)).toBe(true);
    expect(takeAutoFitMark(props.id as string)).toBe(false);
  });

  it("a table's cells are separate empty records", () => {
    const cells = newShapeFields("table").cells as { text: string }[][];
    expect(cells).toEqual([[{ text: "" }, { text: "" }, { text: "" }], [{ text: "" }, { text: "" }, { text: "" }]]);
    expect(cells[0][0]).not.toBe(cells[1][0]);
  });
});
