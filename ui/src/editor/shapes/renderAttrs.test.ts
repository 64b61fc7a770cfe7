import { describe, expect, it } from "vitest";
import { shapeDefaults } from "../model/kinds";
import type { Shape } from "../model/shape";
import { circleNodeAttrs } from "./circle/circleNode";
import { drawnShape } from "./drawnShape";
import { geometryNodeAttrs } from "./geometry/geometryNode";
import { lineNodeAttrs } from "./line/lineNode";
import { pointsBounds } from "./points";
import { polygonNodeAttrs } from "./polygon/polygonNode";
import { rectangleNodeAttrs } from "./rectangle/rectangleNode";
import type { DrawnShape } from "./shapeNode";

const drawn = (type: string, fields: Record<string, unknown> = {}): DrawnShape =>
  drawnShape({ id: `${type}-1`, type, x: 100, y: 60, width: 50, height: 50, ...fields } as Shape);

describe("placement shared by every renderer", () => {
  it.each(["line", "geometry", "rectangle", "circle", "polygon"])("a %s node carries the id, centre, turn and opacity", (type) => {
    const attrs = {
      line: lineNodeAttrs,
      geometry: geometryNodeAttrs,
      rectangle: rectangleNodeAttrs,
      circle: circleNodeAttrs,
      polygon: polygonNodeAttrs,
    }[type]!(drawn(type, { rotation: 30, opacity: 0.5 }));
    expect(attrs).toMatchObject({ id: `${type}-1`, x: 100, y: 60, rotation: 30, opacity: 0.5, draggable: true, hitStrokeWidth: 10 });
  });

  it.each([
    ["a locked shape", { locked: true }, false, false],
    ["the label background", {}, true, false],
    ["a free shape", {}, false, true],
  ])("%s is draggable: %s", (_, fields, isBackground, draggable) => {
    expect(rectangleNodeAttrs(drawn("rectangle", fields), isBackground as boolean).draggable).toBe(draggable);
  });

  it("dashes only when dashing is on", () => {
    expect(rectangleNodeAttrs(drawn("rectangle", { strokeDash: [3, 3] })).dash).toBeUndefined();
    expect(rectangleNodeAttrs(drawn("rectangle", { hasStrokeDash: true, strokeDash: [3, 3] })).dash).toEqual([3, 3]);
  });
});

describe("rectangle and circle", () => {
  it.each([
    [4, 46],
    [60, 0],
  ])("a 50 x 50 rectangle with stroke %s draws a %s px outline centred on the box", (strokeWidth, inner) => {
    const attrs = rectangleNodeAttrs(drawn("rectangle", { strokeWidth }));
    expect(attrs).toMatchObject({ width: inner, height: inner, offsetX: inner / 2, offsetY: inner / 2, strokeWidth });
    // The stroke's outer edge meets the box when the outline is not empty.
    if (inner > 0) expect(attrs.width + strokeWidth).toBe(50);
  });

  it("an ellipse takes the inner box as radii and no offset", () => {
    expect(circleNodeAttrs(drawn("circle", { width: 80, height: 40, strokeWidth: 2 }))).toMatchObject({
      radiusX: 39,
      radiusY: 19,
      offsetX: 0,
      offsetY: 0,
    });
  });

  it("takes missing fields from the kind's defaults", () => {
    const attrs = rectangleNodeAttrs(drawn("rectangle"));
    const defaults = shapeDefaults("rectangle");
    expect(attrs).toMatchObject({ fill: defaults.fill, stroke: defaults.stroke, strokeWidth: defaults.strokeWidth, cornerRadius: 0 });
  });
});

describe("line", () => {
  it.each([
    ["square", 100],
    ["butt", 98],
    ["round", 100],
  ])("a 100 px line with stroke 2 and %s caps covers %s px", (lineCap, covered) => {
    const attrs = lineNodeAttrs(drawn("line", { width: 100, strokeWidth: 2, lineCap }));
    const length = attrs.points[2] - attrs.points[0];
    expect(length).toBe(98);
    expect(length + (lineCap === "butt" ? 0 : attrs.strokeWidth)).toBe(covered);
    expect(attrs).toMatchObject({ offsetX: 49, offsetY: 0, width: 98, height: 2, lineCap });
  });

  it.each([
    [true, 5, 4],
    [false, 0, 0],
  ])("with hasArrow %s the end head is %s long and %s wide, in the stroke colour", (hasArrow, length, width) => {
    const attrs = lineNodeAttrs(drawn("line", { hasArrow, arrowSize: 5, stroke: "#ff0000" }));
    expect(attrs).toMatchObject({ pointerLength: length, pointerWidth: width, pointerAtBeginning: false, pointerAtEnding: true, fill: "#ff0000" });
  });

  it("ignores the record's height", () => {
    expect(lineNodeAttrs(drawn("line", { height: 300 }))).toEqual(lineNodeAttrs(drawn("line", { height: 50 })));
  });
});

describe("polygon and geometry", () => {
  it("a pentagon in a 100 x 50 box touches all four sides of its inner box", () => {
    const attrs = polygonNodeAttrs(drawn("polygon", { width: 100, height: 50, strokeWidth: 2 }));
    expect(pointsBounds(attrs.points)).toMatchObject({ left: 0, top: 0, right: 98, bottom: 48 });
    expect(attrs.points).toHaveLength(10);
    expect(attrs).toMatchObject({ closed: true, offsetX: 49, offsetY: 24 });
  });

  it("a geometry whose points share one x is a vertical segment on the box's centre line", () => {
    const attrs = geometryNodeAttrs(drawn("geometry", { width: 42, height: 22, strokeWidth: 2, points: [7, 0, 7, 5, 7, 9] }));
    expect(attrs.points).toEqual([20, 0, 20, 20 * (5 / 9), 20, 20]);
  });

  it("a geometry without points draws an empty outline", () => {
    expect(geometryNodeAttrs(drawn("geometry")).points).toEqual([]);
  });
});

describe("drawnShape", () => {
  it("hands back the same merged object for the same record, a new one for a new record", () => {
    const record = { id: "a", type: "circle", x: 1, y: 2, width: 3, height: 4 } as Shape;
    expect(drawnShape(record)).toBe(drawnShape(record));
    expect(drawnShape({ ...record })).not.toBe(drawnShape(record));
    expect(drawnShape(record)).toMatchObject({ fill: "transparent", stroke: "#000000", x: 1 });
  });
});
