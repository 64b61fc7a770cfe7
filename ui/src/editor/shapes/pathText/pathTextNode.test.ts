import { describe, expect, it } from "vitest";
import { shapeDefaults } from "../../model/kinds";
import type { DrawnShape } from "../shapeNode";
import { pathTextAttrs, pathTextGroupAttrs, pathTextGuideAttrs, pathTextLayout } from "./pathTextNode";

const pathText = (fields: Partial<DrawnShape>) =>
  ({ ...shapeDefaults("path-text"), id: "p", type: "path-text", x: 50, y: 40, width: 100, height: 80, ...fields }) as DrawnShape;

describe("path text nodes", () => {
  it.each([
    // width, height, stroke, font size: inner box, whether text and guide are drawn
    [100, 80, 0, 12, 100, 80, true],
    [100, 80, 4, 12, 96, 76, true],
    [100, 11.9, 0, 12, 100, 11.9, false],
    [12, 100, 0, 12, 12, 100, true],
  ])("%i x %i with stroke %i and font %i: inner %i x %i, text %s", (width, height, strokeWidth, fontSize, iw, ih, hasText) => {
    const layout = pathTextLayout(pathText({ width, height, strokeWidth, fontSize }));
    expect([layout.iw, layout.ih, layout.hasText]).toEqual([iw, ih, hasText]);
  });

  it("insets the path by half the font size and keeps the opacity off the group, so the guide stays opaque", () => {
    const shape = pathText({ opacity: 0.4, fontSize: 10, rotation: 30 });
    const { iw, ih, data } = pathTextLayout(shape);
    expect(data.startsWith("M45,70")).toBe(true);
    expect(pathTextGroupAttrs(shape, iw, ih)).toMatchObject({ x: 50, y: 40, rotation: 30, offsetX: 50, offsetY: 40, draggable: true });
    expect(pathTextGroupAttrs(shape, iw, ih)).not.toHaveProperty("opacity");
    expect(pathTextAttrs(shape, data)).toMatchObject({ opacity: 0.4, offsetX: -5, offsetY: -5, align: "center" });
    expect(pathTextGuideAttrs(shape, data, 4)).toMatchObject({ stroke: "#bbbbbb", strokeWidth: 0.5, offsetX: -5, listening: false });
  });

  it.each([
    ["circle", "left", "center"],
    ["wave", "left", "left"],
    ["wave", "right", "right"],
    ["wave", "bottom-center", "center"],
  ])("a %s aligned %s lays its text out %s", (pathStyle, horizontalAlign, align) => {
    const shape = pathText({ pathStyle: pathStyle as "wave", horizontalAlign });
    expect(pathTextAttrs(shape, "").align).toBe(align);
  });

  it("shows the transformed text and never underlines it", () => {
    const attrs = pathTextAttrs(pathText({ text: "hello WORLD", textTransform: "capitalize", underline: true, bold: true }), "");
    expect(attrs).toMatchObject({ text: "Hello World", fontStyle: "bold " });
    expect(attrs).not.toHaveProperty("textDecoration");
  });
});
