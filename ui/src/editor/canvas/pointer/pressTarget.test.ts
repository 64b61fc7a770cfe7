import { describe, expect, it } from "vitest";
import { pressTarget, type PressNode } from "./pressTarget";

// A chain of nodes from the top (stage) down to the pressed one.
function chain(...nodes: [className: string, id: string][]): PressNode {
  let parent: PressNode | null = null;
  for (const [className, id] of nodes) {
    const up: PressNode | null = parent;
    parent = { id: () => id, getParent: () => up, getClassName: () => className };
  }
  return parent!;
}

describe("pressTarget", () => {
  it.each([
    ["a shape node names its shape", chain(["Stage", ""], ["Layer", ""], ["Rect", "r1"]), { kind: "shape", id: "r1" }],
    ["a part of a grouped shape names the group", chain(["Stage", ""], ["Layer", ""], ["Group", "img"], ["Image", ""]), { kind: "shape", id: "img" }],
    ["the label background names nothing", chain(["Stage", ""], ["Layer", ""], ["Rect", "canvas-background"]), { kind: "none" }],
    ["empty space names nothing", chain(["Stage", ""]), { kind: "none" }],
    ["an anchor belongs to the handles", chain(["Stage", ""], ["Layer", ""], ["Transformer", ""], ["Rect", ""]), { kind: "handles" }],
  ])("%s", (_, node, expected) => {
    expect(pressTarget(node)).toEqual(expected);
  });

  it("a press without a node names nothing", () => {
    expect(pressTarget(null)).toEqual({ kind: "none" });
  });
});
