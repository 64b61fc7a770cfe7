import { describe, expect, it } from "vitest";
import { menuPlace } from "./menuPlace";

describe("menuPlace", () => {
  // A menu of 170 x 300 in a window of 1200 x 800.
  it.each<[string, [number, number], [number, number]]>([
    ["room after the pointer: at it", [400, 300], [400, 300]],
    ["just fits at the bottom right corner", [1030, 500], [1030, 500]],
    ["past the bottom: above the pointer", [400, 700], [400, 400]],
    ["past the right edge: left of the pointer", [1100, 300], [930, 300]],
    ["past both: above and left", [1150, 790], [980, 490]],
  ])("%s", (_, [x, y], expected) => {
    const place = menuPlace({ x, y }, { width: 170, height: 300 }, { width: 1200, height: 800 });
    expect([place.x, place.y]).toEqual(expected);
  });

  // A window of 200 x 250.
  it.each<[string, [number, number], [number, number], [number, number]]>([
    ["fits on neither side: against the far edges", [150, 200], [100, 150], [50, 50]],
    ["taller than the window: at its top", [150, 300], [10, 10], [10, 0]],
  ])("%s", (_, [width, height], [x, y], expected) => {
    const place = menuPlace({ x, y }, { width, height }, { width: 200, height: 250 });
    expect([place.x, place.y]).toEqual(expected);
  });
});
