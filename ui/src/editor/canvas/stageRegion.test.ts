import { describe, expect, it } from "vitest";
import { regionRequest } from "./stageRegion";

const PX_PER_MM = 3.779528;

describe("regionRequest", () => {
  it.each([
    // mm, dots per inch: the canvas cuts width × ratio to a whole number, which must be round(mm / 25.4 × dpi)
    [60, 203],
    [30, 203],
    [200, 203],
    [50, 300],
    [30, 300],
    [10, 600],
    [57.5, 203],
  ])("%s mm at %s dpi asks for a side that cuts to round(mm / 25.4 * dpi)", (mm, dpi) => {
    const ratio = dpi / 96;
    const request = regionRequest({ x: 0, y: 0, width: mm * PX_PER_MM, height: mm * PX_PER_MM }, ratio);
    expect(Math.floor(request.width * ratio)).toBe(Math.round((mm / 25.4) * dpi));
    expect(request.pixelRatio).toBe(ratio);
  });
});
