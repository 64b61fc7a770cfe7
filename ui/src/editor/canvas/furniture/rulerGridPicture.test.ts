import { describe, expect, it } from "vitest";
import { cachePixelRatio, marksBounds, MAX_CACHED_PIXELS } from "./rulerGridPicture";
import { gridLines, rulerMarks } from "./rulerMarks";

const PX_PER_MM = 3.779528;

describe("the rulers and grid picture", () => {
  it("its box holds the strokes and the labels left of and above the label", () => {
    const frame = { width: 60, height: 30, pxPerUnit: PX_PER_MM };
    const rulers = rulerMarks(2, "mm", "light", frame);
    const box = marksBounds([...gridLines(2, "mm", frame), ...rulers.lines], rulers.texts)!;
    const textLeft = Math.min(...rulers.texts.map((t) => t.x));
    const textTop = Math.min(...rulers.texts.map((t) => t.y));
    expect(box.x).toBeCloseTo(textLeft, 9);
    expect(box.y).toBeCloseTo(textTop, 9);
    // The last label ("60 mm") reaches past the grid's last line at 60 mm.
    const textRight = Math.max(...rulers.texts.map((t) => t.x + t.width));
    expect(textRight).toBeGreaterThan(60 * PX_PER_MM);
    expect(box.x + box.width).toBeCloseTo(textRight, 9);
  });

  it("has no box without lines or labels", () => expect(marksBounds([], [])).toBeNull());

  it.each([
    [{ x: 0, y: 0, width: 300, height: 200 }, 2, 1, 2],
    [{ x: 0, y: 0, width: 300, height: 200 }, 2.25, 2, 4.5],
    [{ x: 0, y: 0, width: 800, height: 800 }, 20, 1, null],
  ])("%o at zoom %d and device ratio %d is cached at %s", (box, zoom, device, ratio) => {
    expect(cachePixelRatio(box, zoom, device)).toBe(ratio);
  });

  it("a bitmap of exactly the cap is still cached", () => {
    expect(cachePixelRatio({ x: 0, y: 0, width: 2000, height: MAX_CACHED_PIXELS / 2000 }, 1, 1)).toBe(1);
  });
});
