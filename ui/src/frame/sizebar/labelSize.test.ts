import { describe, expect, it } from "vitest";
import { isOpenLabel, type OpenLabel } from "./labelSize";

const label: OpenLabel = { widthMm: 62, heightMm: 29, marginMm: 1, labelType: "rectangle" };

describe("a size to apply that is the open label's own", () => {
  it.each([
    ["the same size, margin and shape", [62, 29, 1, "rectangle"], true],
    ["the same size without margin or shape", [62, 29], true],
    ["the same size through inches and back", [(62 / 25.4) * 25.4, (29 / 25.4) * 25.4, (1 / 25.4) * 25.4], true],
    ["another width", [62.5, 29, 1, "rectangle"], false],
    ["another height", [62, 30], false],
    ["another margin", [62, 29, 0], false],
    ["another shape", [62, 29, 1, "circle"], false],
  ])("%s", (_case, applied, same) => {
    const [width, height, margin, type] = applied as [number, number, number?, string?];
    expect(isOpenLabel(label, width, height, margin, type)).toBe(same);
  });

  it("is a circle's when its width is, whatever height is asked", () => {
    expect(isOpenLabel({ ...label, heightMm: 62, labelType: "circle" }, 62, 29)).toBe(true);
  });
});
