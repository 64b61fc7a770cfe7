import { describe, expect, it } from "vitest";
import type { Shape } from "./shape";
import { selectedRecords } from "./shapeLookup";

const rect = (id: string, x = 0): Shape => ({ id, name: id, type: "rectangle", x, y: 0, width: 5, height: 5 }) as Shape;

describe("selectedRecords", () => {
  it("gives the selected records in stacking order and follows new lists of either", () => {
    const shapes = [rect("a"), rect("b"), rect("c")];
    const selection = ["c", "a"];
    expect(selectedRecords(shapes, selection).map((shape) => shape.id)).toEqual(["a", "c"]);
    expect(selectedRecords(shapes, [])).toEqual([]);
    const moved = [shapes[0], shapes[1], rect("c", 9)];
    expect(selectedRecords(moved, selection)[1].x).toBe(9);
    expect(selectedRecords(moved, ["b"]).map((shape) => shape.id)).toEqual(["b"]);
    expect(selectedRecords(shapes, selection)[1].x).toBe(0);
  });
});
