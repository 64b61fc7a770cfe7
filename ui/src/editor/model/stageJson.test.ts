import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { shapeDefaults } from "./kinds";
import { loadContent } from "./loadContent";
import { SHAPE_TYPES, type Shape } from "./shape";
import { buildStageJson, stageJsonText } from "./stageJson";

const labelPx = { width: 226.77168, height: 113.38584 };

beforeEach(() => {
  vi.spyOn(console, "warn").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

// A document with one shape of every kind, complete as the editor makes them, some edited.
function documentOfEveryKind(): Shape[] {
  const edits: Partial<Record<string, Record<string, unknown>>> = {
    line: { hasArrow: true, rotation: 45 },
    rectangle: { cornerRadius: 4, fill: "#ff0000", strokeDash: [2, 2], visible: false },
    text: { text: "Line one\nLine two", fontFamily: "Oswald", locked: true },
    image: { src: "data:image/png;base64,iVBORw0KGgo=", hasCrop: true, cropRight: 60 },
    table: { colWidths: [50, 70, 60], width: 180, cells: [[{ text: "a", fill: "#00ff00" }, { text: "b" }, { text: "c" }]], rows: 1, rowHeights: [30], height: 30 },
  };
  return SHAPE_TYPES.map((type, n) => ({
    id: `shape-${n}`,
    name: `type.${type} 1`,
    type,
    ...structuredClone(shapeDefaults(type)),
    x: 10 * n,
    y: 5 * n,
    ...edits[type],
  })) as Shape[];
}

describe("StageJson", () => {
  it("stores an empty 60 x 30 mm design byte for byte", () => {
    expect(stageJsonText([], { ...labelPx, scale: 1 } as typeof labelPx)).toBe(
      '{"className":"Stage","attrs":{"width":226.77168,"height":113.38584},"children":[{"className":"Layer","attrs":{},"children":[]}]}',
    );
  });

  it("writes pictures as Image nodes, the rest as Rect nodes, and leaves out the canvas's own nodes", () => {
    const shapes = [
      ...documentOfEveryKind(),
      { id: "canvas-background", type: "rectangle", x: 0, y: 0, width: 1, height: 1 },
      { id: "grid-layer", type: "rectangle", x: 0, y: 0, width: 1, height: 1 },
    ] as Shape[];
    const nodes = buildStageJson(shapes, labelPx).children[0].children;
    expect(nodes.map((node) => [node.attrs.type, node.className])).toEqual([
      ["line", "Rect"], ["geometry", "Rect"], ["rectangle", "Rect"], ["circle", "Rect"], ["polygon", "Rect"],
      ["text", "Rect"], ["path-text", "Rect"], ["image", "Image"], ["barcode", "Image"], ["qrcode", "Image"],
      ["table", "Rect"],
    ]);
  });

  it("leaves out members without a value", () => {
    const shape = { id: "t", type: "table", x: 1, y: 1, width: 60, height: 20, cells: [[{ text: "a", fill: undefined }]] } as Shape;
    expect(stageJsonText([shape], labelPx)).toContain('"cells":[[{"text":"a"}]]');
  });

  it("gives back the same records, in the same order, when saved and loaded again", () => {
    const shapes = documentOfEveryKind();
    const loaded = loadContent(JSON.parse(stageJsonText(shapes, labelPx)));
    expect(loaded).toEqual(shapes);
    expect(loaded.map((shape) => Object.keys(shape))).toEqual(shapes.map((shape) => Object.keys(shape)));
  });

  it("normalises tiny boxes, a line's height and a table's box when loaded again", () => {
    const shapes = [
      { id: "r", type: "rectangle", x: 1, y: 1, width: 1, height: 0.5 },
      { id: "l", type: "line", x: 1, y: 1, width: 80, height: 3 },
      { id: "t", type: "table", x: 1, y: 1, width: 10, height: 10, colWidths: [30, 40], rowHeights: [25] },
    ] as Shape[];
    const loaded = loadContent(JSON.parse(stageJsonText(shapes, labelPx)));
    expect(loaded.map(({ width, height }) => [width, height])).toEqual([[2.01, 2.01], [80, 50], [70, 25]]);
  });
});
