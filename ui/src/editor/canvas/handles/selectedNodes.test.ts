import Konva from "konva";
import { describe, expect, it } from "vitest";
import { SHAPE_NODE_NAME } from "../../shapes/shapeNode";
import { selectedNodes } from "./selectedNodes";

const shapeNode = (id: string) => new Konva.Rect({ id, name: SHAPE_NODE_NAME, width: 10, height: 10 });

// A layer's children as the canvas has them: furniture with ids of its own, and shape nodes. (A group
// standing in for a layer, which needs a canvas: its children find it as their layer, and it draws nothing.)
function layerWith(...ids: string[]) {
  const layer = new Konva.Group() as unknown as Konva.Layer;
  Object.assign(layer, { getLayer: () => layer, batchDraw: () => layer });
  layer.add(new Konva.Rect({ id: "canvas-background" }), ...ids.map(shapeNode));
  return layer;
}

const idsOf = (found: { nodes: Konva.Node[]; missing: string[] }) => ({ nodes: found.nodes.map((node) => node.id()), missing: found.missing });

describe("selectedNodes", () => {
  it("gives the shape nodes in selection order, and the ids without one", () => {
    const layer = layerWith("a", "b", "c");
    expect(idsOf(selectedNodes(layer, ["c", "a"]))).toEqual({ nodes: ["c", "a"], missing: [] });
    expect(idsOf(selectedNodes(layer, ["b", "canvas-background", "z"]))).toEqual({ nodes: ["b"], missing: ["canvas-background", "z"] });
    expect(idsOf(selectedNodes(layer, []))).toEqual({ nodes: [], missing: [] });
  });

  it("finds the nodes a layer holds now: added, taken off or put in another's place", () => {
    const layer = layerWith("a", "b");
    const [a, b] = selectedNodes(layer, ["a", "b"]).nodes;
    expect(idsOf(selectedNodes(layer, ["a", "late"]))).toEqual({ nodes: ["a"], missing: ["late"] });
    layer.add(shapeNode("late"));
    expect(idsOf(selectedNodes(layer, ["a", "late"]))).toEqual({ nodes: ["a", "late"], missing: [] });
    b.destroy();
    expect(idsOf(selectedNodes(layer, ["a", "b"]))).toEqual({ nodes: ["a"], missing: ["b"] });
    const next = shapeNode("a");
    a.destroy();
    layer.add(next);
    expect(selectedNodes(layer, ["a"]).nodes).toEqual([next]);
    expect(selectedNodes(layerWith("a"), ["a"]).nodes[0]).not.toBe(next);
  });
});
