import { describe, expect, it } from "vitest";
import { sliderButtonValue } from "./panelControls";

describe("slider buttons", () => {
  it.each([
    [95, 1, true, 100],
    [5, -1, true, 0],
    [355, 1, false, 365],
    [5, -1, false, -5],
  ] as const)("from %d by %d (clamp %s) writes %d", (value, direction, clamp, expected) => {
    expect(sliderButtonValue(value, direction, { min: 0, max: 100, buttonStep: 10, clamp })).toBe(expected);
  });
});
