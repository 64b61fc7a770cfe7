import Konva from "konva";
import { describe, expect, it, vi } from "vitest";
import { coalesceFrameUpdates, followRigidDrag, FRAMED_NODES_PLACED, listenOnLayerNotNodes, refreshFrame } from "./frameUpdates";

// What a draw of the layer reads of the handles: each one's place on the canvas.
function drawn(transformer: Konva.Transformer) {
  for (const handle of transformer.getChildren()) handle.getAbsoluteTransform();
}

// Three rectangles in a group with handles around them, as the canvas has them, drawn once.
function framed() {
  const group = new Konva.Group();
  const nodes = [0, 40, 80].map((x) => new Konva.Rect({ x, y: 0, width: 20, height: 10 }));
  const transformer = new Konva.Transformer();
  group.add(...nodes, transformer);
  const undo = coalesceFrameUpdates(transformer);
  transformer.nodes(nodes);
  transformer.forceUpdate();
  drawn(transformer);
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
    // Drawn since, the frame is cleared again by the next move, once.
    drawn(transformer);
    nodes[0].x(150);
    nodes[1].x(160);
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

  it("ends a drag that moved every node by the lead's offset with the frame as the steps left it", () => {
    const { nodes, transformer } = framed();
    const stop = followRigidDrag(transformer, nodes[1]);
    nodes.forEach((node) => node.position({ x: node.x() + 0.1 + 0.2, y: 30 }));
    transformer.forceUpdate();
    const framings = nodes.map((node) => vi.spyOn(node, "getClientRect"));
    stop();
    expect(framings.every((framing) => framing.mock.calls.length === 0)).toBe(true);
    expect(frameOf(transformer).map((value) => Math.round(value * 1e6) / 1e6)).toEqual([0.3, 30, 100, 10]);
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

describe("handles that hear their layer, not their nodes", () => {
  const frameOf = (transformer: Konva.Transformer) => [transformer.x(), transformer.y(), transformer.width(), transformer.height()];
  const listenerCounts = (nodes: Konva.Node[]) => nodes.map((node) => Object.keys(node.eventListeners).length);

  // The canvas's layer, stood for by a group (a layer needs a display), with three shapes and the handles.
  function onLayer() {
    const holder = new Konva.Group();
    const layer = holder as unknown as Konva.Layer;
    const nodes = [0, 40, 80].map((x) => new Konva.Rect({ x, y: 0, width: 20, height: 10 }));
    const transformer = new Konva.Transformer();
    holder.add(...nodes, transformer);
    coalesceFrameUpdates(transformer);
    const undo = listenOnLayerNotNodes(transformer, layer);
    return { holder, layer, nodes, transformer, undo };
  }

  it("put nothing on the nodes they frame, and frame them again when the layer moves or a drag step ends", async () => {
    const { holder, layer, nodes, transformer, undo } = onLayer();
    const before = listenerCounts(nodes);
    transformer.nodes(nodes);
    expect(listenerCounts(nodes)).toEqual(before);
    expect(frameOf(transformer)).toEqual([0, 0, 100, 10]);
    // A pan moves the layer's place on the screen, and the frame with it.
    holder.position({ x: 10, y: 5 });
    await Promise.resolve();
    expect(frameOf(transformer)).toEqual([10, 5, 100, 10]);
    // A node placed without telling anyone is framed when the step says so.
    nodes[2].x(180);
    await Promise.resolve();
    expect(frameOf(transformer)).toEqual([10, 5, 100, 10]);
    layer.fire(FRAMED_NODES_PLACED);
    await Promise.resolve();
    expect(frameOf(transformer)).toEqual([10, 5, 200, 10]);
    // Taken off, the handles listen on their nodes again, as Konva has them.
    transformer.nodes([]);
    undo();
    transformer.nodes(nodes);
    expect(listenerCounts(nodes).every((count, i) => count > before[i])).toBe(true);
  });

  it("turn with a single shape when refreshed after its record turned it", () => {
    const { nodes, transformer } = onLayer();
    transformer.nodes([nodes[1]]);
    nodes[1].rotation(30);
    expect(transformer.rotation()).toBeCloseTo(0);
    refreshFrame(transformer);
    expect(transformer.rotation()).toBeCloseTo(30);
  });
});
