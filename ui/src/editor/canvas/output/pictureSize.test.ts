import { describe, expect, it } from "vitest";
import { pictureSize, regionRequest } from "./pictureSize";

const PX_PER_MM = 3.779528;

describe("pictureSize", () => {
  it.each([
    // mm wide, mm high, pixel ratio, pixels: the label's px times the ratio, cut to whole pixels
    [50, 30, 203 / 96, 399, 239],
    [50, 30, 300 / 96, 590, 354],
    [100, 150, 203 / 96, 799, 1198],
    [60, 30, 600 / 96, 1417, 708],
    [0.001, 0.001, 1, 1, 1],
  ])("%s x %s mm at ratio %s is %s x %s pixels", (wMm, hMm, ratio, width, height) => {
    expect(pictureSize(wMm * PX_PER_MM, hMm * PX_PER_MM, ratio)).toEqual({ width, height });
  });

  it.each([37.7, 188.9764, 226.77168, 755.9056, 1])("a thumbnail of a %s px wide label is 200 pixels wide", (width) => {
    expect(pictureSize(width, width / 2, 200 / width).width).toBe(200);
  });
});

describe("regionRequest", () => {
  it.each([
    [50, 203],
    [30, 300],
    [200, 600],
    [57.5, 203],
  ])("a %s mm side at %s dpi is asked so that the canvas cuts it to the picture's size", (mm, dpi) => {
    const ratio = dpi / 96;
    const request = regionRequest(mm * PX_PER_MM, mm * PX_PER_MM, ratio);
    const side = pictureSize(mm * PX_PER_MM, mm * PX_PER_MM, ratio).width;
    // A canvas element's size is the product cut to a whole number.
    expect(Math.trunc(request.width * ratio)).toBe(side);
    expect(Math.trunc(request.height * ratio)).toBe(side);
    expect(request.pixelRatio).toBe(ratio);
  });
});
