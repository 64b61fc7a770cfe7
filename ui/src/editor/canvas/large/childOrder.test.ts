import Konva from "konva";
import { describe, expect, it } from "vitest";
import { renumberMovedChildrenOnly } from "./childOrder";

// A group of named rectangles, as react-konva leaves a layer's children.
function groupOf(names: string[]) {
  const group = new Konva.Group();
  for (const name of names) group.add(new Konva.Rect({ name }));
  return group;
}

const order = (group: Konva.Group) => group.getChildren().map((child) => `${child.name()}${child.index}`).join(" ");

describe("numbering moved children only", () => {
  renumberMovedChildrenOnly();
  it.each([
    ["a move down", 4, 1, "a0 e1 b2 c3 d4 f5"],
    ["a move up", 1, 4, "a0 c1 d2 e3 b4 f5"],
    ["a move in place", 2, 2, "a0 b1 c2 d3 e4 f5"],
    ["a move to the bottom", 5, 0, "f0 a1 b2 c3 d4 e5"],
    ["a move past the top, as Konva does it", 0, 9, "b0 c1 d2 e3 f4 a5"],
  ])("%s keeps every index equal to the child's place", (_what, from, to, expected) => {
    const group = groupOf(["a", "b", "c", "d", "e", "f"]);
    group.getChildren()[from].setZIndex(to);
    expect(order(group)).toBe(expected);
  });

  it("inserting before the furniture and removing, as react-konva does, keeps the numbers", () => {
    const group = groupOf(["bg", "guide", "handles"]);
    for (const name of ["s1", "s2", "s3"]) {
      const node = new Konva.Rect({ name });
      group.add(node);
      node.setZIndex(group.getChildren().length - 3);
    }
    expect(order(group)).toBe("bg0 s11 s22 s33 guide4 handles5");
    group.getChildren()[2].destroy();
    group.getChildren()[0].remove();
    expect(order(group)).toBe("s10 s31 guide2 handles3");
  });
});
