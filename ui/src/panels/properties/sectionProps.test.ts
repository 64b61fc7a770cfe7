import { describe, expect, it } from "vitest";
import { shapeDefaults } from "../../editor/model/kinds";
import type { Shape, ShapeType } from "../../editor/model/shape";
import { displayShapeName, panelTitle, selectionValues, shownSections, unitScaleOf } from "./sectionProps";

// A default record of the kind, with an id and a place.
const shape = (id: string, type: ShapeType, fields: Partial<Shape> = {}): Shape =>
  ({ ...shapeDefaults(type), id, name: `type.${type} 1`, type, x: 50, y: 50, width: 40, height: 20, ...fields }) as Shape;

const sectionsOf = (...shapes: Shape[]) => shownSections(selectionValues(shapes, shapes.map((s) => s.id), null, 1));

describe("sections shown for a selection", () => {
  it.each<[string, Shape[], string[]]>([
    ["nothing", [], []],
    ["a line", [shape("a", "line")], ["basics", "stroke"]],
    ["a geometry", [shape("a", "geometry")], ["basics", "stroke"]],
    ["a rectangle", [shape("a", "rectangle")], ["basics", "stroke", "corner"]],
    ["a circle", [shape("a", "circle")], ["basics", "stroke"]],
    ["a polygon", [shape("a", "polygon")], ["basics", "stroke", "polygon"]],
    ["a text", [shape("a", "text")], ["basics", "font"]],
    ["a path text", [shape("a", "path-text")], ["basics", "font", "pathText"]],
    ["an image", [shape("a", "image")], ["basics", "image"]],
    ["a barcode showing its value", [shape("a", "barcode")], ["basics", "barcode", "font"]],
    ["a barcode without its value", [shape("a", "barcode", { displayValue: false })], ["basics", "barcode"]],
    ["a QR code", [shape("a", "qrcode")], ["basics", "qrcode"]],
    ["a table", [shape("a", "table")], ["basics", "table"]],
    ["two rectangles", [shape("a", "rectangle"), shape("b", "rectangle")], ["basics", "stroke", "corner"]],
    ["a line and a rectangle", [shape("a", "line"), shape("b", "rectangle")], ["basics", "stroke"]],
    ["a rectangle and a text", [shape("a", "rectangle"), shape("b", "text")], ["basics", "stroke"]],
    ["a text and a path text", [shape("a", "text"), shape("b", "path-text")], ["basics", "stroke", "font"]],
    ["a text and a barcode showing its value", [shape("a", "text"), shape("b", "barcode")], ["basics", "font"]],
    ["a text and a barcode without its value", [shape("a", "text"), shape("b", "barcode", { displayValue: false })], ["basics"]],
    ["two images", [shape("a", "image"), shape("b", "image")], ["basics"]],
    ["two tables", [shape("a", "table"), shape("b", "table")], ["basics", "table"]],
    ["a table and a rectangle", [shape("a", "table"), shape("b", "rectangle")], ["basics", "stroke"]],
  ])("%s", (_name, shapes, sections) => {
    expect(sectionsOf(...shapes)).toEqual(sections);
  });
});

describe("selection values", () => {
  it("puts the union box of several shapes in place of position and size, rotation 0, in stacking order", () => {
    const back = shape("back", "rectangle", { x: 20, y: 20, width: 20, height: 20, rotation: 30 });
    const front = shape("front", "rectangle", { x: 100, y: 60, width: 40, height: 20 });
    const values = selectionValues([back, front], ["front", "back"], null, 1);
    expect(values.selectedShapeData.map((s) => s.id)).toEqual(["back", "front"]);
    const left = 20 - (20 * Math.cos(Math.PI / 6) + 20 * Math.sin(Math.PI / 6)) / 2;
    const general = values.generalProps!;
    expect(general).toMatchObject({ id: "back", rotation: 0 });
    expect(general.y).toBeCloseTo((left + 70) / 2);
    expect(values.groupBound!.left).toBeCloseTo(left);
    expect(general.x).toBeCloseTo((left + 120) / 2);
    expect(general.width).toBeCloseTo(120 - left);
  });

  it("keeps a stroke width section only when every shape has one", () => {
    const values = selectionValues([shape("a", "rectangle"), shape("b", "barcode")], ["a", "b"], null, 1);
    expect(values.generalProps!.hasStrokeWidth).toBe(false);
  });

  it.each([
    ["an existing cell", { tableId: "t", row: 1, col: 2 }, true],
    ["a cell beyond the grid", { tableId: "t", row: 3, col: 0 }, false],
    ["a cell of a table that is gone", { tableId: "gone", row: 0, col: 0 }, false],
  ])("hands over %s only when it exists", (_name, cell, kept) => {
    const values = selectionValues([shape("t", "table")], ["t"], cell, 1);
    expect(values.selectedTableCell).toEqual(kept ? cell : null);
  });

  it("scales millimetres and inches", () => {
    expect(unitScaleOf("mm")).toBeCloseTo(3.779528);
    expect(unitScaleOf("in")).toBeCloseTo(96.0000112, 6);
  });
});

describe("panel title", () => {
  const t = (key: string, params?: Record<string, string | number>) =>
    ({ "props.layers": "Layers", "props.properties": "Properties", "props.objects": `${params?.n} Objects`, "type.rectangle": "Rectangle" })[key] ?? key;
  const shapes = [shape("a", "rectangle", { name: "type.rectangle 3" }), shape("b", "text", { name: "Price" })];

  it.each<[string, string, string[], string]>([
    ["the layers list", "layers", ["a"], "Layers"],
    ["no selection", "properties", [], "Properties"],
    ["one automatic name", "properties", ["a"], "Rectangle 3"],
    ["one own name", "properties", ["b"], "Price"],
    ["an id that is gone", "properties", ["zzz"], "Properties"],
    ["two shapes", "properties", ["a", "b"], "2 Objects"],
  ])("%s", (_name, panel, selected, title) => {
    expect(panelTitle(panel, shapes, selected, t)).toBe(title);
  });

  it("leaves a name whose first word has no translation as it is", () => {
    expect(displayShapeName("type.unknown 2", (key) => key)).toBe("type.unknown 2");
  });
});
