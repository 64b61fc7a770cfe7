import { describe, expect, it } from "vitest";
import { fitStageView, wheelZoomView } from "./fitZoom";

const PX_PER_MM = 3.779528;

describe("fitStageView", () => {
  it.each([
    // area, label in mm, expected zoom
    ["60 x 30 mm in 856 x 744", 856, 744, 60, 30, 2.25],
    ["200 x 200 mm in 856 x 744", 856, 744, 200, 200, 0.5],
    ["a raw factor of 0.13 steps to 0.25 and is raised to 0.5", 1000, 1000, (1000 * 0.6) / 0.13 / PX_PER_MM, 10, 0.5],
    ["a raw factor below 0.125 steps to 0 and counts as 1", 1000, 1000, (1000 * 0.6) / 0.12 / PX_PER_MM, 10, 1],
    ["a tiny label in a big area stops at 20", 4000, 4000, 10, 10, 20],
  ])("%s", (_, areaW, areaH, wMm, hMm, zoom) => {
    expect(fitStageView(areaW, areaH, wMm * PX_PER_MM, hMm * PX_PER_MM).zoom).toBe(zoom);
  });

  it("centres a 60 x 30 mm label in 856 x 744", () => {
    const { position } = fitStageView(856, 744, 60 * PX_PER_MM, 30 * PX_PER_MM);
    expect(position.x).toBeCloseTo(172.88, 2);
    expect(position.y).toBeCloseTo(244.44, 2);
  });

  it("uses 1 px minimums for degenerate sizes and keeps the position finite", () => {
    const view = fitStageView(0, -5, 0, Number.NaN);
    expect(Number.isFinite(view.zoom)).toBe(true);
    expect(Number.isFinite(view.position.x) && Number.isFinite(view.position.y)).toBe(true);
  });
});

describe("wheelZoomView", () => {
  const position = { x: 100, y: 50 };
  const pointer = { x: 300, y: 200 };

  it.each([
    ["a notch up zooms in by 0.25", 2, -100, 2.25],
    ["a notch down zooms out by 0.25", 2, 100, 1.75],
    ["at 20 a notch up stays 20", 20, -1, 20],
    ["at 0.5 a notch down stays 0.5", 0.5, 3, 0.5],
  ])("%s", (_, scale, deltaY, zoom) => {
    expect(wheelZoomView(scale, position, pointer, deltaY).zoom).toBe(zoom);
  });

  it("keeps the label point under the pointer in place", () => {
    const before = { x: (pointer.x - position.x) / 2, y: (pointer.y - position.y) / 2 };
    const view = wheelZoomView(2, position, pointer, -1);
    expect(view.position.x + before.x * view.zoom).toBeCloseTo(pointer.x, 9);
    expect(view.position.y + before.y * view.zoom).toBeCloseTo(pointer.y, 9);
  });
});
