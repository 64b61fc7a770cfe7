import Konva from "konva";
import { describe, expect, it } from "vitest";
import { frameFromKeptBoxes, NodeBoxes } from "./frameBoxes";
import { clearNodeCache, resetFrameCache } from "../../shapes/konvaInternals";

// Nodes of several kinds, turned or not, in a zoomed and moved group (the stage's place for a layer here).
function kinds(): (Konva.Shape | Konva.Group)[] {
  return [
    new Konva.Rect({ x: 10, y: 20, width: 30, height: 12, offsetX: 15, offsetY: 6, stroke: "#000", strokeWidth: 2, rotation: 30 }),
    new Konva.Line({ x: 80, y: 10, points: [0, 0, 40, 10, 20, 30], stroke: "#000", strokeWidth: 3, rotation: 45 }),
    new Konva.Arrow({ x: 5, y: 90, points: [0, 0, 50, 0], stroke: "#000", strokeWidth: 1, pointerLength: 6, pointerWidth: 6 }),
    new Konva.Ellipse({ x: 140, y: 60, radiusX: 20, radiusY: 8, fill: "#f00", rotation: 80 }),
    new Konva.RegularPolygon({ x: 60, y: 140, sides: 6, radius: 14, stroke: "#000", strokeWidth: 4, scaleX: 1.5 }),
    new Konva.Group({ x: 200, y: 30, rotation: 15, id: "group" }).add(
      new Konva.Rect({ x: -10, y: -5, width: 20, height: 10, stroke: "#000", strokeWidth: 1 }),
      new Konva.Circle({ x: 30, y: 0, radius: 6, fill: "#00f" }),
    ),
  ];
}

function handles(nodes: (Konva.Shape | Konva.Group)[]) {
  const zoomed = new Konva.Group({ x: 13, y: -7, scaleX: 1.7, scaleY: 1.7 });
  const transformer = new Konva.Transformer();
  zoomed.add(...nodes, transformer);
  return transformer;
}

// The frame as the transformer shows it, worked out again.
function frameOf(transformer: Konva.Transformer) {
  resetFrameCache(transformer);
  return [transformer.x(), transformer.y(), transformer.width(), transformer.height(), transformer.rotation()];
}

describe("the handles' frame from kept boxes", () => {
  const cases: [string, number[] | null][] = [
    ["every kind together", null],
    ...kinds().map((node, index): [string, number[]] => [`one ${node.getClassName()}, the frame turned with it`, [index]]),
  ];
  it.each(cases)("is Konva's own frame: %s", (_, picked) => {
    const transformer = handles(kinds());
    const all = transformer.getParent()!.getChildren().filter((node) => node !== transformer);
    const nodes = picked ? picked.map((index) => all[index]) : all;
    const undo = frameFromKeptBoxes(transformer);
    transformer.nodes(nodes);
    transformer.forceUpdate();
    const kept = frameOf(transformer);
    undo();
    expect(kept).toEqual(frameOf(transformer));
  });

  it("follows the nodes' changes of size, stroke, points and place, and the zoom", () => {
    const transformer = handles(kinds());
    const nodes = transformer.getParent()!.getChildren().filter((node) => node !== transformer);
    const boxes = new NodeBoxes();
    let undo = frameFromKeptBoxes(transformer, boxes);
    transformer.nodes(nodes);
    transformer.forceUpdate();
    const [rect, line, arrow] = nodes as [Konva.Rect, Konva.Line, Konva.Arrow];
    const changes: [string, () => void][] = [
      ["a wider rectangle", () => rect.width(300)],
      ["a thicker stroke", () => line.strokeWidth(20)],
      ["new points", () => arrow.points([0, 0, -400, 90])],
      ["attributes set together", () => rect.setAttrs({ height: 200, strokeWidth: 9 })],
      ["a place written directly, as a drag does", () => {
        arrow.attrs.x = -250;
        clearNodeCache(arrow, "transform");
        clearNodeCache(arrow, "absoluteTransform");
      }],
      ["a zoom", () => transformer.getParent()!.scale({ x: 0.5, y: 0.5 })],
    ];
    for (const [what, change] of changes) {
      const before = frameOf(transformer);
      change();
      const after = frameOf(transformer);
      expect(after, what).not.toEqual(before);
      undo();
      expect(after, what).toEqual(frameOf(transformer));
      undo = frameFromKeptBoxes(transformer, boxes);
    }
  });
});
