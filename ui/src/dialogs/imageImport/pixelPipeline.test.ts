import { describe, expect, it } from "vitest";
import { parseImageSettings, steppedThreshold, thresholdPercent } from "./imageSettings";
import { PREVIEW_MAX_AREA, blackBounds, importedShapeSize, smoothRows, thresholdRows, workingSize } from "./pixelPipeline";

type Rgba = [number, number, number, number];
const pixels = (list: Rgba[]) => new Uint8ClampedArray(list.flat());
const WHITE: Rgba = [255, 255, 255, 0];
const BLACK: Rgba = [0, 0, 0, 255];
/** A picture from rows of 0 (black) and 1 (white). */
const bw = (rows: number[][]) => pixels(rows.flat().map((v) => (v ? WHITE : BLACK)));
const reds = (data: Uint8ClampedArray) => [...data].filter((_, i) => i % 4 === 0).map((r) => (r === 255 ? 1 : 0));

describe("threshold", () => {
  it.each<[string, Rgba, number, boolean, Rgba]>([
    ["pure red has grey 76.5 and turns black", [255, 0, 0, 255], 191, false, BLACK],
    ["pure red inverted turns transparent white", [255, 0, 0, 255], 191, true, WHITE],
    ["a fully transparent black pixel counts as white", [0, 0, 0, 0], 191, false, WHITE],
    ["grey exactly at the threshold is white", [100, 100, 100, 255], 100, false, WHITE],
    ["light grey below the threshold is black", [190, 190, 190, 255], 191, false, BLACK],
    ["any grey at threshold 0 is white", [0, 0, 1, 255], 0, false, WHITE],
  ])("%s", (_name, input, threshold, invert, expected) => {
    const data = pixels([input]);
    thresholdRows(data, 1, 0, 1, threshold, invert);
    expect([...data]).toEqual(expected);
  });

  it("touches only the rows asked for", () => {
    const data = pixels([[10, 10, 10, 255], [10, 10, 10, 255]]);
    thresholdRows(data, 1, 1, 2, 191, false);
    expect([...data]).toEqual([10, 10, 10, 255, ...BLACK]);
  });
});

describe("smoothing at threshold 191 (limit 152.8)", () => {
  // The centre of a 3 x 3 picture: white with 6 of 9 white, black with 5.
  it.each<[string, number[][], number, number]>([
    ["an inner pixel with 6 of 9 white turns white", [[1, 1, 1], [1, 0, 1], [1, 0, 0]], 4, 1],
    ["an inner pixel with 5 of 9 white turns black", [[1, 1, 1], [0, 1, 1], [0, 0, 0]], 4, 0],
    ["an edge pixel with 4 of 6 white turns white", [[1, 0, 1], [1, 0, 1], [0, 0, 0]], 1, 1],
    ["an edge pixel with 3 of 6 white turns black", [[1, 0, 1], [0, 0, 1], [0, 0, 0]], 1, 0],
    ["a corner pixel with 3 of 4 white turns white", [[0, 1, 0], [1, 1, 0], [0, 0, 0]], 0, 1],
    ["a corner pixel with 2 of 4 white turns black", [[0, 1, 0], [1, 0, 0], [0, 0, 0]], 0, 0],
  ])("%s", (_name, rows, index, expected) => {
    const source = bw(rows);
    const out = source.slice();
    smoothRows(source, out, 3, 3, 0, 3, 191);
    expect(reds(out)[index]).toBe(expected);
  });

  it("reads every neighbour from the thresholded picture, not from pixels already smoothed", () => {
    const source = bw([[0, 1, 1, 1], [1, 1, 1, 1]]);
    const out = source.slice();
    smoothRows(source, out, 4, 2, 0, 2, 191);
    expect(reds(out)).toEqual([1, 1, 1, 1, 1, 1, 1, 1]);
  });
});

describe("trimming bounds", () => {
  it.each<[string, number[][], ReturnType<typeof blackBounds>]>([
    ["black only in the first column", [[0, 1, 1], [1, 1, 1], [0, 1, 1]], { left: 0, top: 0, right: 0, bottom: 2 }],
    ["a black block inside", [[1, 1, 1, 1], [1, 0, 0, 1], [1, 1, 0, 1], [1, 1, 1, 1]], { left: 1, top: 1, right: 2, bottom: 2 }],
    ["a single black corner pixel", [[1, 1], [1, 0]], { left: 1, top: 1, right: 1, bottom: 1 }],
    ["no black pixel", [[1, 1], [1, 1]], null],
  ])("%s", (_name, rows, expected) => {
    expect(blackBounds(bw(rows), rows[0].length, rows.length)).toEqual(expected);
  });
});

describe("working size", () => {
  const label60x30 = [60 * 3.779528, 30 * 3.779528] as const;
  it.each<[string, number, number, number, number, { width: number; height: number } | null]>([
    ["five times the shorter side of a 60 x 30 mm label", 1000, 500, ...label60x30, { width: 566, height: 283 }],
    ["the same width for a small picture", 10, 10, ...label60x30, { width: 566, height: 566 }],
    ["a 4000 x 3000 photo at 200 x 200 mm", 4000, 3000, 755.9056, 755.9056, { width: 3779, height: 2834 }],
    ["a picture without size", 0, 10, ...label60x30, null],
  ])("%s", (_name, sw, sh, lw, lh, expected) => {
    expect(workingSize(sw, sh, lw, lh)).toEqual(expected);
  });

  // A photo at 200 x 200 mm asks for 3780 px a side: a canvas the web view cannot draw when the picture is
  // long, and a slow preview; the sizes keep the aspect, cut to the side limit or to the preview's area.
  it.each<[string, number, number, number | undefined, { width: number; height: number }]>([
    ["a square picture keeps five times the label", 3000, 3000, undefined, { width: 3779, height: 3779 }],
    ["a tall strip is cut to the longest side", 100, 4000, undefined, { width: 204, height: 8192 }],
    ["a thin strip is cut to the longest side", 40, 20000, undefined, { width: 16, height: 8192 }],
    ["the preview of a photo is cut to its area", 4000, 3000, PREVIEW_MAX_AREA, { width: 1182, height: 886 }],
    ["the preview of a thin strip is cut to the longest side first", 40, 20000, PREVIEW_MAX_AREA, { width: 16, height: 8192 }],
  ])("%s at 200 x 200 mm", (_name, sw, sh, area, expected) => {
    expect(workingSize(sw, sh, 755.9056, 755.9056, area)).toEqual(expected);
  });
});

describe("settings", () => {
  it.each<[string | null, Record<string, unknown>]>([
    [null, { threshold: 191, invertColor: false, makeWhiteTransparent: true, smoothEdges: false, removeWhitespace: true }],
    ['{"threshold":0,"makeWhiteTransparent":false}', { threshold: 191, makeWhiteTransparent: false, removeWhitespace: true }],
    ['{"threshold":203.75,"invertColor":true,"removeWhitespace":false}', { threshold: 203.75, invertColor: true, removeWhitespace: false }],
    ["{not json", { threshold: 191, makeWhiteTransparent: true }],
  ])("stored %s", (text, expected) => {
    expect(parseImageSettings(text)).toMatchObject(expected);
  });

  it.each<[number, 1 | -1, number, string]>([
    [191, 1, 203.75, "80%"],
    [178.25, -1, 165.5, "65%"],
    [5, -1, 0, "0%"],
    [250, 1, 255, "100%"],
  ])("from %d a press of %d gives %d, shown %s", (from, direction, expected, shown) => {
    expect(steppedThreshold(from, direction)).toBe(expected);
    expect(thresholdPercent(expected)).toBe(shown);
  });

  it.each<[number, number, { width: number; height: number }]>([
    [566, 283, { width: 100, height: 50 }],
    [200, 400, { width: 50, height: 100 }],
    [300, 300, { width: 100, height: 100 }],
  ])("a %d x %d result is added at %o", (w, h, expected) => {
    expect(importedShapeSize(w, h, 100)).toEqual(expected);
  });
});
