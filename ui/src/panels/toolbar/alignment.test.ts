import { describe, expect, it } from "vitest";
import type { Shape } from "../../editor/model/shape";
import { alignmentChanges, type Alignment } from "./alignment";

const PX = 3.779528;
const label = { width: 60 * PX, height: 30 * PX };
const rect = (id: string, x: number, y: number, width: number, height: number, rotation = 0): Shape =>
  ({ id, type: "rectangle", x, y, width, height, rotation }) as Shape;

describe("alignment", () => {
  it.each<[Alignment, Record<string, number>]>([
    ["left", { x: 2 * PX + 20 }],
    ["center", { x: 30 * PX }],
    ["right", { x: 58 * PX - 20 }],
    ["top", { y: 2 * PX + 10 }],
    ["middle", { y: 15 * PX }],
    ["bottom", { y: 28 * PX - 10 }],
  ])("one shape %s inside a 2 mm margin", (alignment, props) => {
    const [change] = alignmentChanges(alignment, [rect("a", 100, 50, 40, 20)], label, 2 * PX);
    for (const [key, value] of Object.entries(props)) expect((change.props as Record<string, number>)[key]).toBeCloseTo(value, 9);
  });

  it("a turned shape aligns its outline's box, not its own box", () => {
    // 40 x 20 turned by 90 degrees: an outline 20 wide.
    const [change] = alignmentChanges("left", [rect("a", 100, 50, 40, 20, 90)], label, 2 * PX);
    expect(change.props.x).toBeCloseTo(2 * PX + 10, 9);
  });

  it.each<[Alignment, number[]]>([
    ["top", [60, 65]],
    ["middle", [72.5, 72.5]],
    ["bottom", [85, 80]],
    ["left", [100, 110]],
    ["center", [115, 115]],
    ["right", [130, 120]],
  ])("two shapes %s within their union box (80..150 by 50..95)", (alignment, expected) => {
    const shapes = [rect("a", 100, 60, 40, 20), rect("b", 120, 80, 60, 30)];
    const axis = alignment === "top" || alignment === "middle" || alignment === "bottom" ? "y" : "x";
    const changes = alignmentChanges(alignment, shapes, label, 0);
    expect(changes.map((change) => change.props[axis])).toEqual(expected);
  });
});
