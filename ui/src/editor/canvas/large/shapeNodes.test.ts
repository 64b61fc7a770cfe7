import Konva from "konva";
import { describe, expect, it } from "vitest";
import { SHAPE_NODE_NAME } from "../../shapes/shapeNode";
import { coalesceFrameUpdates, FRAMED_NODES_PLACED, listenOnLayerNotNodes } from "../handles/frameUpdates";
import { layerDragNodes } from "./shapeNodes";

// A plain shape and a grouped one under the handles, as the canvas's layer
// holds them (a group stands for the layer: a layer needs a display).
function canvasLayer() {
  const holder = new Konva.Group();
  const layer = holder as unknown as Konva.Layer;
  const box = new Konva.Rect({ id: "box", name: SHAPE_NODE_NAME, x: 10, y: 10, width: 20, height: 10 });
  const inner = new Konva.Rect({ x: 5, y: 5, width: 10, height: 10 });
  const group = new Konva.Group({ id: "group", name: SHAPE_NODE_NAME, x: 50, y: 10 });
  group.add(inner);
  const transformer = new Konva.Transformer();
  holder.add(box, group, transformer);
  coalesceFrameUpdates(transformer);
  listenOnLayerNotNodes(transformer, layer);
  transformer.nodes([box, group]);
  transformer.forceUpdate();
  return { layer, box, group, inner, transformer };
}

describe("placing shape nodes during a drag", () => {
  it("moves nodes and what they hold, and the handles frame them after the step", async () => {
    const { layer, box, inner, transformer } = canvasLayer();
    // Read once, so that the caches a move must clear are filled.
    expect(inner.getAbsolutePosition()).toEqual({ x: 55, y: 15 });
    const nodes = layerDragNodes(layer);
    let heard = 0;
    box.on("absoluteTransformChange", () => heard++);
    nodes.place("box", { x: 110, y: 20 });
    nodes.place("group", { x: 150, y: 20 });
    nodes.place("missing", { x: 0, y: 0 });
    nodes.settle();
    expect(nodes.position("box")).toEqual({ x: 110, y: 20 });
    expect(box.getAbsolutePosition()).toEqual({ x: 110, y: 20 });
    expect(inner.getAbsolutePosition()).toEqual({ x: 155, y: 25 });
    expect(heard).toBe(0);
    await Promise.resolve();
    expect([transformer.x(), transformer.y(), transformer.width(), transformer.height()]).toEqual([110, 20, 55, 15]);
  });

  it("tells the handles once per step", () => {
    const { layer } = canvasLayer();
    const nodes = layerDragNodes(layer);
    let heard = 0;
    layer.on(FRAMED_NODES_PLACED, () => heard++);
    nodes.place("box", { x: 1, y: 1 });
    nodes.place("group", { x: 2, y: 2 });
    nodes.settle();
    nodes.settle();
    expect(heard).toBe(1);
  });
});
