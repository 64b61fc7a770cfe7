import { describe, expect, it } from "vitest";
import { SHAPE_TYPES, type TableCell } from "../shape";
import { baseShapeDefaults, fontDefaults } from "../sharedDefaults";
import { shapeDefaults } from "./index";
import { defaultQrText } from "./qrcode";

const base = {
  x: 0, y: 0, width: 50, height: 50, rotation: 0, opacity: 1, fill: "transparent", stroke: "#000000",
  strokeWidth: 1, hasStrokeDash: false, strokeDash: [5, 5], visible: true, locked: false,
};
const font = {
  fontSize: 12, fontFamily: "Arial", bold: false, italic: false, underline: false, strikethrough: false,
  textTransform: "none",
};
const emptyCell = { text: "", ...font, horizontalAlign: "center", verticalAlign: "middle" };

const expected: Record<string, Record<string, unknown>> = {
  line: { ...base, type: "line", hasFill: false, hasStrokeWidth: true, lineCap: "square", hasArrow: false, arrowSize: 5 },
  geometry: { ...base, type: "geometry", hasFill: true, hasStrokeWidth: true, points: [] },
  rectangle: { ...base, type: "rectangle", hasFill: true, hasStrokeWidth: true, cornerRadius: 0 },
  circle: { ...base, type: "circle", hasFill: true, hasStrokeWidth: true },
  polygon: { ...base, type: "polygon", hasFill: true, hasStrokeWidth: true, sides: 5 },
  text: {
    ...base, ...font, type: "text", hasFill: true, hasStrokeWidth: true, fill: "#000000", stroke: "#ffffff",
    strokeWidth: 0, text: "Please enter text here", letterSpacing: 0, lineHeight: 1.2, horizontalAlign: "left",
    verticalAlign: "top", wrap: "none",
  },
  "path-text": {
    ...base, ...font, type: "path-text", hasFill: true, hasStrokeWidth: true, fill: "#000000", stroke: "#ffffff",
    strokeWidth: 0, text: "Double click to edit", pathStyle: "circle", pathStyleWaveCycles: 3, pathOffset: 0,
    letterSpacing: 0, horizontalAlign: "center",
  },
  image: {
    ...base, type: "image", hasFill: true, hasStrokeWidth: false, strokeWidth: 0, src: "", horizontalFlip: false,
    verticalFlip: false, hasCrop: false, originalWidth: 100, originalHeight: 100, cropLeft: 0, cropTop: 0,
    cropRight: 100, cropBottom: 100,
  },
  barcode: {
    ...base, ...font, fontSize: 9, type: "barcode", hasFill: true, hasStrokeWidth: false, strokeWidth: 0,
    text: "123456789", format: "CODE128", flat: false, displayValue: true, textMargin: 0, textAlign: "center",
  },
  qrcode: { ...base, type: "qrcode", hasFill: true, hasStrokeWidth: false, strokeWidth: 0, text: defaultQrText, level: "M" },
  table: {
    ...base, ...font, type: "table", hasFill: true, hasStrokeWidth: true, fill: "#ffffff", stroke: "#000000",
    strokeWidth: 1, width: 180, height: 60, rows: 3, cols: 3, rowHeights: [20, 20, 20], colWidths: [60, 60, 60],
    cells: [0, 1, 2].map(() => [emptyCell, emptyCell, emptyCell]), cellPadding: 2, horizontalAlign: "center",
    verticalAlign: "middle",
  },
};

describe("shapeDefaults", () => {
  it.each(SHAPE_TYPES.map((type) => [type]))("gives the full default record of %s", (type) => {
    expect(shapeDefaults(type)).toEqual(expected[type]);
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

  it("gives every cell of the default table a record of its own", () => {
    const cells = shapeDefaults("table").cells as TableCell[][];
    expect(new Set(cells.flat()).size).toBe(9);
  });
});
