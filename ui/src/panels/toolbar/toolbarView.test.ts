import { describe, expect, it } from "vitest";
import { shapeDefaults } from "../../editor/model/kinds";
import type { Shape, ShapeType } from "../../editor/model/shape";
import { toolbarView } from "./toolbarView";

const make = (id: string, type: ShapeType, extra: Partial<Shape> = {}) => ({ ...shapeDefaults(type), id, type, ...extra }) as Shape;

describe("the toolbar's groups", () => {
  it.each<[string, ShapeType[], { hasFill: boolean; hasStrokeWidth: boolean; showStroke: boolean; showFont: boolean; showValue: boolean }]>([
    ["a text: fill and font, no stroke", ["text"], { hasFill: true, hasStrokeWidth: true, showStroke: false, showFont: true, showValue: false }],
    ["a line: stroke and width, no fill", ["line"], { hasFill: false, hasStrokeWidth: true, showStroke: true, showFont: false, showValue: false }],
    ["a barcode: fill, stroke without width, value, no font", ["barcode"], { hasFill: true, hasStrokeWidth: false, showStroke: true, showFont: false, showValue: true }],
    ["a barcode and a text: font, no value", ["barcode", "text"], { hasFill: true, hasStrokeWidth: true, showStroke: false, showFont: true, showValue: false }],
    ["a barcode and a QR code: value", ["barcode", "qrcode"], { hasFill: true, hasStrokeWidth: false, showStroke: true, showFont: false, showValue: true }],
    ["a line and an image: fill and width from either", ["line", "image"], { hasFill: true, hasStrokeWidth: true, showStroke: true, showFont: false, showValue: false }],
  ])("%s", (_name, kinds, expected) => {
    const shapes = kinds.map((kind, i) => make(`s${i}`, kind));
    const shown = toolbarView(shapes, shapes.map((s) => s.id))!;
    expect({
      hasFill: shown.view.hasFill,
      hasStrokeWidth: shown.view.hasStrokeWidth,
      showStroke: shown.showStroke,
      showFont: shown.showFont,
      showValue: shown.showValue,
    }).toEqual(expected);
  });

  it("nothing selected shows no toolbar", () => {
    expect(toolbarView([make("a", "rectangle")], [])).toBeNull();
  });

  it("the view is the backmost selected record", () => {
    const shapes = [make("a", "rectangle", { fill: "#ff0000" }), make("b", "rectangle", { fill: "#00ff00" })];
    expect(toolbarView(shapes, ["b", "a"])!.view.fill).toBe("#ff0000");
  });
});
