import { describe, expect, it } from "vitest";
import { formatRulerLabel, gridLines, rulerMarks, type RulerFrame } from "./rulerMarks";

const PX_PER_MM = 3.779528;
const mmFrame = (width: number, height: number): RulerFrame => ({ width, height, pxPerUnit: PX_PER_MM });
const inchFrame = (widthMm: number, heightMm: number): RulerFrame => ({ width: widthMm / 25.4, height: heightMm / 25.4, pxPerUnit: PX_PER_MM * 25.4 });
const labels = (marks: ReturnType<typeof rulerMarks>, id: string) => marks.texts.filter((t) => t.id === id).map((t) => t.text);

describe("formatRulerLabel", () => {
  it.each([
    [0, "mm", [10], 60, "0"],
    [10, "mm", [10], 60, "10"],
    [60, "mm", [10], 60, "60 mm"],
    [20, "mm", [10], 25, "20 mm"],
    [0, "mm", [10], 8, "0 mm"],
    [0.5, "in", [1, 0.5], 2.362, "1/2"],
    [1.5, "in", [1, 0.5], 2.362, "1 1/2"],
    [2, "in", [1, 0.5], 2.362, "2 in"],
    [0.25, "in", [1, 0.5], 3, "1/4"],
    [1.99, "in", [1, 0.5], 3, "2"],
    [1.0625, "in", [1, 0.5], 3, "1 1/16"],
  ])("%s %s of %s gives %s", (value, unit, intervals, total, text) => {
    expect(formatRulerLabel(value, unit, intervals, total)).toBe(text);
  });
});

describe("rulerMarks", () => {
  it("labels a 60 x 30 mm label every 10 mm, the unit only on the last label of each ruler", () => {
    const marks = rulerMarks(1, "mm", "light", mmFrame(60, 30));
    expect(labels(marks, "ruler-h-label")).toEqual(["0", "10", "20", "30", "40", "50", "60 mm"]);
    expect(labels(marks, "ruler-v-label")).toEqual(["0", "10", "20", "30 mm"]);
    expect(marks.lines.filter((l) => l.id === "ruler-h-minor-tick")).toHaveLength(54);
    expect(marks.lines.filter((l) => l.id === "ruler-h-major-tick")).toHaveLength(7);
  });

  it("labels the same label in inches at halves", () => {
    const marks = rulerMarks(1, "in", "light", inchFrame(60, 30));
    expect(labels(marks, "ruler-h-label")).toEqual(["0", "1/2", "1", "1 1/2", "2 in"]);
    expect(labels(marks, "ruler-v-label")).toEqual(["0", "1/2", "1 in"]);
    expect(marks.lines.some((l) => l.id === "ruler-h-medium-tick")).toBe(true);
  });

  it("an 8 mm wide label shows only 0 mm along the top", () => {
    expect(labels(rulerMarks(1, "mm", "light", mmFrame(8, 30)), "ruler-h-label")).toEqual(["0 mm"]);
  });

  it("keeps ticks and labels at their screen size while their spacing follows the zoom", () => {
    const at1 = rulerMarks(1, "mm", "light", mmFrame(60, 30));
    const at4 = rulerMarks(4, "mm", "light", mmFrame(60, 30));
    const majors = (marks: typeof at1) => marks.lines.filter((l) => l.id === "ruler-h-major-tick");
    const [, second] = majors(at4);
    expect((second.points[3] - second.points[1]) * 4).toBeCloseTo(10, 9);
    expect(at4.texts[0].fontSize * 4).toBeCloseTo(10, 9);
    // Spacing in label px is the same, so on screen it is 4 times wider.
    expect(second.points[0] * 4).toBeCloseTo(majors(at1)[1].points[0] * 4, 9);
    expect(second.points[0]).toBeCloseTo(10 * PX_PER_MM, 9);
  });

  it.each([
    ["light", "#555555"],
    ["dark", "#c9ccd1"],
  ])("colours ticks, baselines and labels for the %s theme", (theme, color) => {
    const marks = rulerMarks(1, "mm", theme, mmFrame(60, 30));
    expect(new Set([...marks.lines.map((l) => l.stroke), ...marks.texts.map((t) => t.fill)])).toEqual(new Set([color]));
  });

  it("places a horizontal major label centred above its tick and a vertical one right-aligned left of it", () => {
    const marks = rulerMarks(2, "mm", "light", mmFrame(60, 30));
    const top = marks.texts.find((t) => t.id === "ruler-h-label" && t.text === "10")!;
    expect(top).toMatchObject({ align: "center", fontSize: 5, width: 2 * 5 * 0.8, y: -5 - 8 });
    expect(top.x + top.width / 2).toBeCloseTo(10 * PX_PER_MM, 9);
    const side = marks.texts.find((t) => t.id === "ruler-v-label" && t.text === "10")!;
    expect(side).toMatchObject({ align: "right", x: -5 - 8 - 4, y: 10 * PX_PER_MM - 2.5 });
  });
});

describe("gridLines", () => {
  it.each([
    ["a 25 mm wide label stops at 20 mm, inside it", 25, [0, 10, 20]],
    ["a 60 mm wide label has its last line on the far edge", 60, [0, 10, 20, 30, 40, 50, 60]],
    ["an 8 mm wide label has the line at 0 only", 8, [0]],
  ])("%s", (_, width, verticalsMm) => {
    const lines = gridLines(1, "mm", mmFrame(width, 20));
    const verticals = lines.filter((l) => l.points[0] === l.points[2] && l.points[1] === 0 && l.points[3] !== 0);
    expect(verticals.map((l) => Math.round(l.points[0] / PX_PER_MM))).toEqual(verticalsMm);
    expect(Math.max(...lines.flatMap((l) => [l.points[0], l.points[2]]))).toBeLessThanOrEqual(width * PX_PER_MM + 1e-9);
    expect(new Set(lines.map((l) => l.stroke))).toEqual(new Set(["#e0e0e0"]));
  });

  it("spaces the grid at half an inch in inches, with a stroke of 0.5 screen px", () => {
    const lines = gridLines(2, "in", inchFrame(60, 30));
    // Heights 1.18 in: horizontals at 0, 0.5, 1; widths 2.36 in: verticals at 0 ... 2.
    expect(lines).toHaveLength(3 + 5);
    expect(lines[1].points[1]).toBeCloseTo(48, 4);
    expect(lines[0].strokeWidth).toBe(0.25);
  });
});
