import Konva from "konva";
import { describe, expect, it } from "vitest";
import { onTransformSteps } from "./transformSteps";

describe("the steps of a transform", () => {
  it("are heard once each, with every framed node placed", () => {
    const group = new Konva.Group();
    const nodes = [0, 40, 80].map((x) => new Konva.Rect({ x, y: 0, width: 20, height: 10 }));
    const transformer = new Konva.Transformer();
    group.add(...nodes, transformer);
    // No canvas to draw on here: the step's draw at its end is asked of nothing.
    transformer.getLayer = () => ({ batchDraw: () => undefined }) as unknown as Konva.Layer;
    transformer.nodes(nodes);
    const heard: number[][] = [];
    const undo = onTransformSteps(transformer, () => heard.push(nodes.map((node) => Math.round(node.scaleX() * 1e9) / 1e9)));

    transformer._fitNodesInto({ x: 0, y: 0, width: 200, height: 10, rotation: 0 });
    transformer._fitNodesInto({ x: 0, y: 0, width: 300, height: 10, rotation: 0 });
    expect(heard).toEqual([
      [2, 2, 2],
      [3, 3, 3],
    ]);

    undo();
    transformer._fitNodesInto({ x: 0, y: 0, width: 100, height: 10, rotation: 0 });
    expect(heard).toHaveLength(2);
  });
});
