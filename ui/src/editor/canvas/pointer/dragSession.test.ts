import { describe, expect, it } from "vitest";
import type { Shape } from "../../model/shape";
import { beginDrag, dragStartVerdict, dragStep, endDrag, idleDragSession, notePress, type DragDocument, type DragNodes } from "./dragSession";
import type { Point } from "../geometry";
import type { SnapScene } from "./snapping";

const rect = (id: string, x: number, y: number, extra: Partial<Shape> = {}): Shape =>
  ({ id, type: "rectangle", x, y, width: 20, height: 20, ...extra }) as Shape;

// Nodes as Konva would hold them: they start where their records are.
function fakeNodes(shapes: Shape[]): DragNodes & { at: Map<string, Point> } {
  const at = new Map(shapes.map((s) => [s.id, { x: s.x, y: s.y }]));
  const place = (id: string, p: Point) => void at.set(id, { ...p });
  return {
    at,
    position: (id) => at.get(id),
    place,
    carry: (records, offset) => records.forEach((r) => place(r.id, { x: r.x + offset.x, y: r.y + offset.y })),
    settle: () => undefined,
  };
}

const sceneOf = (shapes: readonly Shape[]): SnapScene => ({ shapes, labelWidth: 200, labelHeight: 100, margin: 0 });

describe("dragStartVerdict", () => {
  const doc: DragDocument = { shapes: [rect("a", 30, 30), rect("b", 80, 30)], selectedShapes: ["a"] };
  it.each([
    ["the stage pans", null, "pan"],
    ["a selected shape moves the selection", "a", "shapes"],
    ["a shape that is not selected must not move", "b", "refuse"],
    ["a node without a record pans", "ruler-h-label", "pan"],
  ])("%s", (_, target, verdict) => {
    expect(dragStartVerdict(doc, target)).toBe(verdict);
  });
});

describe("a drag of the selection", () => {
  it("moves the lead by the pointer, snaps it, carries the others and writes once at the end", () => {
    const shapes = [rect("a", 30, 30), rect("b", 60, 40), rect("c", 150, 80)];
    const doc: DragDocument = { shapes, selectedShapes: ["a", "b"] };
    const nodes = fakeNodes(shapes);
    const session = idleDragSession();
    beginDrag(session, doc, "shapes", { x: 30, y: 30 }, sceneOf(doc.shapes));
    // Konva drags node b by itself; the step puts everything where the logic wants it.
    nodes.place("b", { x: 999, y: 999 });
    const guides = dragStep(session, doc, { x: 99, y: 35 }, nodes);
    // The lead's centre went to 99 and snapped onto the label's centre line at 100.
    expect(guides?.vertical).toEqual([100]);
    expect(nodes.at.get("a")).toEqual({ x: 100, y: 35 });
    expect(nodes.at.get("b")).toEqual({ x: 130, y: 45 });
    expect(nodes.at.get("c")).toEqual({ x: 150, y: 80 });
    const changes = endDrag(session, doc, nodes, "b");
    expect(changes).toEqual([
      { id: "a", props: { x: 100, y: 35 } },
      { id: "b", props: { x: 130, y: 45 } },
    ]);
    expect(session.mode).toBe("idle");
  });

  it("holds a snapped lead until it is 6 px away, measuring from the unsnapped centre", () => {
    const shapes = [rect("a", 90, 30)];
    const doc: DragDocument = { shapes, selectedShapes: ["a"] };
    const nodes = fakeNodes(shapes);
    const session = idleDragSession();
    beginDrag(session, doc, "shapes", { x: 0, y: 0 }, sceneOf(doc.shapes));
    const steps: [number, number][] = [
      [8, 100], // 98: within 3 px, snaps to 100
      [13, 100], // 103: held within 6 px
      [15.9, 100], // 105.9: still held
      [16, 106], // 106: lets go
    ];
    for (const [pointerX, expectedX] of steps) {
      dragStep(session, doc, { x: pointerX, y: 0 }, nodes);
      expect(nodes.at.get("a")!.x).toBeCloseTo(expectedX, 9);
    }
  });

  it("keeps locked members of the selection in place and does not write them", () => {
    const shapes = [rect("a", 30, 30), rect("locked", 60, 60, { locked: true })];
    const doc: DragDocument = { shapes, selectedShapes: ["locked", "a"] };
    const nodes = fakeNodes(shapes);
    const session = idleDragSession();
    beginDrag(session, doc, "shapes", { x: 0, y: 0 }, sceneOf(doc.shapes));
    nodes.place("locked", { x: 70, y: 70 });
    dragStep(session, doc, { x: 10, y: 5 }, nodes);
    expect(nodes.at.get("a")).toEqual({ x: 40, y: 35 });
    expect(nodes.at.get("locked")).toEqual({ x: 60, y: 60 });
    expect(endDrag(session, doc, nodes, "a")).toEqual([{ id: "a", props: { x: 40, y: 35 } }]);
  });

  it("a drag that comes back to where it started writes nothing", () => {
    const shapes = [rect("a", 30, 30)];
    const doc: DragDocument = { shapes, selectedShapes: ["a"] };
    const nodes = fakeNodes(shapes);
    const session = idleDragSession();
    beginDrag(session, doc, "shapes", { x: 0, y: 0 }, sceneOf(doc.shapes));
    dragStep(session, doc, { x: 20, y: 20 }, nodes);
    dragStep(session, doc, { x: 0, y: 0 }, nodes);
    expect(endDrag(session, doc, nodes, "a")).toBeNull();
  });

  it("a zero movement does nothing", () => {
    const shapes = [rect("a", 30, 30)];
    const doc: DragDocument = { shapes, selectedShapes: ["a"] };
    const session = idleDragSession();
    beginDrag(session, doc, "shapes", { x: 5, y: 5 }, sceneOf(doc.shapes));
    expect(dragStep(session, doc, { x: 5, y: 5 }, fakeNodes(shapes))).toBeNull();
  });

  it("a second start within the gesture keeps the first lead and pointer", () => {
    const shapes = [rect("a", 30, 30), rect("b", 60, 40)];
    const doc: DragDocument = { shapes, selectedShapes: ["a", "b"] };
    const session = idleDragSession();
    beginDrag(session, doc, "shapes", { x: 1, y: 1 }, sceneOf(doc.shapes));
    beginDrag(session, { ...doc, selectedShapes: ["b"] }, "shapes", { x: 50, y: 50 }, sceneOf(doc.shapes));
    expect(session.leadId).toBe("a");
    expect(session.lastPointer).toEqual({ x: 1, y: 1 });
  });
});

describe("the motion counts from the press", () => {
  // The lead "a" starts at (30, 30); the drag starts on the first move the page handles after the press.
  it.each<[string, Point | null, Point, Point[], Point]>([
    ["moves merged while the press was handled: the first handled move carries them all", { x: 0, y: 0 }, { x: 50, y: 20 }, [{ x: 50, y: 20 }], { x: 80, y: 50 }],
    ["a flick handled as one move, onto the label's centre line", { x: 10, y: 0 }, { x: 79, y: 0 }, [{ x: 79, y: 0 }], { x: 100, y: 30 }],
    ["a steady drag: every move after the first adds its own", { x: 0, y: 0 }, { x: 4, y: 0 }, [{ x: 4, y: 0 }, { x: 9, y: 2 }, { x: 15, y: 3 }], { x: 45, y: 33 }],
    ["no press noted: from the pointer at the drag's start", null, { x: 5, y: 5 }, [{ x: 5, y: 5 }, { x: 25, y: 15 }], { x: 50, y: 40 }],
  ])("%s", (_, press, atStart, moves, end) => {
    const shapes = [rect("a", 30, 30)];
    const doc: DragDocument = { shapes, selectedShapes: ["a"] };
    const nodes = fakeNodes(shapes);
    const session = idleDragSession();
    notePress(session, press);
    beginDrag(session, doc, "shapes", atStart, sceneOf(doc.shapes));
    for (const pointer of moves) dragStep(session, doc, pointer, nodes);
    expect(endDrag(session, doc, nodes, "a")).toEqual([{ id: "a", props: end }]);
  });

  it("a press while a gesture runs does not move its start, and the next gesture counts from its own press", () => {
    const shapes = [rect("a", 30, 30)];
    const doc: DragDocument = { shapes, selectedShapes: ["a"] };
    const nodes = fakeNodes(shapes);
    const session = idleDragSession();
    notePress(session, { x: 0, y: 0 });
    beginDrag(session, doc, "shapes", { x: 10, y: 0 }, sceneOf(doc.shapes));
    notePress(session, { x: 40, y: 40 });
    dragStep(session, doc, { x: 20, y: 0 }, nodes);
    expect(nodes.at.get("a")).toEqual({ x: 50, y: 30 });
    endDrag(session, doc, nodes, "a");
    expect(session.pressPointer).toBeNull();
  });
});

describe("drags that must not move shapes", () => {
  it("a pan over a pressed locked shape moves no node and writes nothing", () => {
    const shapes = [rect("locked", 60, 60, { locked: true })];
    const doc: DragDocument = { shapes, selectedShapes: ["locked"] };
    const nodes = fakeNodes(shapes);
    const session = idleDragSession();
    beginDrag(session, doc, dragStartVerdict(doc, null) as "pan", { x: 0, y: 0 }, sceneOf(doc.shapes));
    expect(dragStep(session, doc, { x: 30, y: 30 }, nodes)).toBeNull();
    expect(endDrag(session, doc, nodes, null)).toBeNull();
    expect(nodes.at.get("locked")).toEqual({ x: 60, y: 60 });
  });

  it("a shape Shift-pressed out of the selection is refused and put back at drag end", () => {
    const shapes = [rect("a", 30, 30), rect("b", 80, 30)];
    // The press removed "a" from the selection ["a", "b"] while its node was already being dragged.
    const doc: DragDocument = { shapes, selectedShapes: ["b"] };
    const nodes = fakeNodes(shapes);
    const session = idleDragSession();
    expect(dragStartVerdict(doc, "a")).toBe("refuse");
    // Whatever Konva did to the node meanwhile, the end of the gesture puts it back.
    nodes.place("a", { x: 55, y: 41 });
    expect(endDrag(session, doc, nodes, "a")).toBeNull();
    expect(nodes.at.get("a")).toEqual({ x: 30, y: 30 });
    expect(nodes.at.get("b")).toEqual({ x: 80, y: 30 });
  });

  it("a selection of locked shapes only turns into a pan", () => {
    const shapes = [rect("locked", 60, 60, { locked: true })];
    const doc: DragDocument = { shapes, selectedShapes: ["locked"] };
    const session = idleDragSession();
    beginDrag(session, doc, "shapes", { x: 0, y: 0 }, sceneOf(doc.shapes));
    expect(session.mode).toBe("pan");
  });
});
