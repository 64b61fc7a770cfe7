import Konva from "konva";
import { describe, expect, it } from "vitest";
import { coalesceFrameUpdates, followRigidDrag } from "./frameUpdates";

// Three rectangles in a group with handles around them, as the canvas has them.
function framed() {
  const group = new Konva.Group();
  const nodes = [0, 40, 80].map((x) => new Konva.Rect({ x, y: 0, width: 20, height: 10 }));
  const transformer = new Konva.Transformer();
  group.add(...nodes, transformer);
  const undo = coalesceFrameUpdates(transformer);
  transformer.nodes(nodes);
  transformer.forceUpdate();
  let clearings = 0;
  transformer.findOne(".top-left")!.on("absoluteTransformChange", () => clearings++);
  return { nodes, transformer, undo, clearings: () => clearings };
}

describe("the handles' frame over many moved nodes", () => {
  it("is cleared once for all the nodes moved in one go and drawn around where they went", async () => {
    const { nodes, transformer, clearings } = framed();
    nodes.forEach((node, i) => node.position({ x: 200 + i * 40, y: 50 }));
    expect(clearings()).toBe(1);
    await Promise.resolve();
    expect([transformer.x(), transformer.y(), transformer.width(), transformer.height()]).toEqual([200, 50, 100, 10]);
    // Read since, the frame is cleared again by the next move.
    nodes[0].x(150);
    expect(clearings()).toBe(2);
    transformer.forceUpdate();
    expect([transformer.x(), transformer.width()]).toEqual([150, 150]);
  });

  it("undone, clears the frame at every move again", () => {
    const { nodes, undo, clearings } = framed();
    undo();
    nodes.forEach((node, i) => node.position({ x: 200 + i * 40, y: 50 }));
    expect(clearings()).toBe(3);
  });
});

describe("the handles' frame during a drag of the whole selection", () => {
  const frameOf = (transformer: Konva.Transformer) => [transformer.x(), transformer.y(), transformer.width(), transformer.height()];

  it("moves with the lead and matches the frame of the nodes where they went", () => {
    const { nodes, transformer } = framed();
    const stop = followRigidDrag(transformer, nodes[1]);
    nodes.forEach((node) => node.position({ x: node.x() + 15, y: 30 }));
    transformer.forceUpdate();
    expect(frameOf(transformer)).toEqual([15, 30, 100, 10]);
    // A node that leaves the others behind is framed again once the drag ends.
    nodes[2].x(300);
    transformer.forceUpdate();
    expect(frameOf(transformer)).toEqual([15, 30, 100, 10]);
    stop();
    expect(frameOf(transformer)).toEqual([15, 30, 305, 10]);
  });

  it("frames every node again when the view is zoomed meanwhile", () => {
    const { nodes, transformer } = framed();
    const stop = followRigidDrag(transformer, nodes[0]);
    nodes[0].getParent()!.scale({ x: 2, y: 2 });
    nodes[2].x(180);
    transformer.forceUpdate();
    expect(frameOf(transformer)).toEqual([0, 0, 400, 20]);
    stop();
  });
});
