// @vitest-environment jsdom
import Konva from "konva";
import { beforeAll, describe, expect, it } from "vitest";
import { textKind } from "../../model/kinds/text";
import type { Shape } from "../../model/shape";
import type { DrawnShape } from "../shapeNode";
import { fitTextBox, linesHeight, measureTextBox } from "./textBox";
import { textNodeAttrs } from "./textNode";

// jsdom draws nothing: a 2d context that gives every character 0.6 em lets
// Konva's own line layout run on the boxes the canvas would give it.
beforeAll(() => {
  const context = {
    font: "10px sans-serif",
    measureText(text: string) {
      const size = Number(/([\d.]+)px/.exec(this.font)?.[1] ?? 10);
      return { width: text.length * size * 0.6 };
    },
  };
  HTMLCanvasElement.prototype.getContext = (() => context) as unknown as HTMLCanvasElement["getContext"];
});

const SIZES = Array.from({ length: 195 }, (_, i) => 6 + i); // 6 ... 200
const LINE_HEIGHTS = Array.from({ length: 45 }, (_, i) => Math.round((0.8 + i * 0.05) * 100) / 100); // 0.8 ... 3
const LINE_COUNTS = [2, 3, 8];

/** The lines Konva draws of a text shape in the box it is given. */
function drawnLines(shape: DrawnShape): number {
  const node = new Konva.Text(textNodeAttrs(shape));
  try {
    return (node as unknown as { textArr: unknown[] }).textArr.length;
  } finally {
    node.destroy();
  }
}

const textShape = (fields: Partial<Shape>) => ({ ...textKind.defaults, id: "t", type: "text", x: 100, y: 100, width: 10, height: 10, ...fields }) as DrawnShape;

describe("a fitted text box draws every line", () => {
  it("three lines at 38 px and 1.2 need the running sum of the line heights", () => {
    expect(38 * 3 * 1.2).toBeLessThan(linesHeight(3, 38, 1.2));
    const shape = textShape({ text: "one\ntwo\nthree", fontSize: 38 });
    expect(measureTextBox(shape).height).toBe(linesHeight(3, 38, 1.2));
    expect(drawnLines({ ...shape, ...fitTextBox(shape, "content") })).toBe(3);
  });

  it.each(LINE_HEIGHTS)("at line height %s, every size from 6 to 200", (lineHeight) => {
    const missing: string[] = [];
    for (const fontSize of SIZES) {
      for (const lines of LINE_COUNTS) {
        const text = Array.from({ length: lines }, (_, i) => `line ${i + 1}`).join("\n");
        // Odd sizes wrap at words in a wide box, even ones do not wrap.
        const wrap = fontSize % 2 === 1 ? "word" : "none";
        const shape = textShape({ text, fontSize, lineHeight, wrap, width: wrap === "none" ? 10 : 4000 });
        const fitted = { ...shape, ...fitTextBox(shape, "content") };
        const drawn = drawnLines(fitted);
        if (drawn !== lines) missing.push(`${lines} lines, ${wrap}, size ${fontSize}: ${drawn} drawn in ${fitted.height}`);
      }
    }
    expect(missing).toEqual([]);
  });
});
