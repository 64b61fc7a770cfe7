import { describe, expect, it } from "vitest";
import type { Shape } from "../model/shape";
import { groupBounds } from "./groupBounds";

const shape = (fields: Partial<Shape>): Shape => ({ id: "s", type: "rectangle", x: 0, y: 0, width: 50, height: 50, ...fields }) as Shape;
const rounded = (bounds: ReturnType<typeof groupBounds>) =>
  Object.fromEntries(Object.entries(bounds).map(([key, value]) => [key, Math.round(value * 1e6) / 1e6]));

describe("groupBounds", () => {
  it.each([
    ["an unturned box", [shape({ x: 100, y: 50, width: 40, height: 20 })], { left: 80, top: 40, right: 120, bottom: 60, width: 40, height: 20 }],
    ["a box turned by 90 degrees swaps its sides", [shape({ x: 100, y: 50, width: 40, height: 20, rotation: 90 })], { left: 90, top: 30, right: 110, bottom: 70, width: 20, height: 40 }],
    ["a square turned by 45 degrees", [shape({ width: 10, height: 10, rotation: 45 })], { left: -7.071068, top: -7.071068, right: 7.071068, bottom: 7.071068, width: 14.142136, height: 14.142136 }],
    ["a line is as high as its stroke", [shape({ type: "line", x: 50, y: 10, width: 100, height: 50, strokeWidth: 2 })], { left: 0, top: 9, right: 100, bottom: 11, width: 100, height: 2 }],
    ["a line without a stroke width has the default 1", [shape({ type: "line", x: 50, y: 10, width: 100 })], { left: 0, top: 9.5, right: 100, bottom: 10.5, width: 100, height: 1 }],
    [
      "the union of two boxes",
      [shape({ x: 10, y: 10, width: 20, height: 20 }), shape({ x: 100, y: 60, width: 10, height: 40 })],
      { left: 0, top: 0, right: 105, bottom: 80, width: 105, height: 80 },
    ],
  ])("%s", (_, shapes, expected) => {
    expect(rounded(groupBounds(shapes))).toEqual(expected);
  });
});
