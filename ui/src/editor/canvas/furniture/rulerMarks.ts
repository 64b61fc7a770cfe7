// Rulers along the top and left of the label and the grid over it, in
// millimetres or inches, as plain line and text records in label px. Ticks,
// labels and strokes keep their screen size: their lengths are divided by
// the zoom, while their spacing follows the label.
/** The label's size in the ruler unit and the label px per unit. */
export interface RulerFrame {
  width: number;
  height: number;
  pxPerUnit: number;
}

export interface RulerLine {
  id: string;
  points: number[];
  stroke: string;
  strokeWidth: number;
}

export interface RulerText {
  id: string;
  text: string;
  x: number;
  y: number;
  width: number;
  fontSize: number;
  align: "center" | "right";
  fill: string;
}

export interface RulerMarks {
  lines: RulerLine[];
  texts: RulerText[];
}

export const RULER_COLOR_DARK = "#c9ccd1";
export const RULER_COLOR_LIGHT = "#555555";
export const GRID_COLOR = "#e0e0e0";

const TICKS = {
  major: { length: 10, width: 1, fontSize: 10 },
  medium: { length: 8, width: 0.7, fontSize: 9 },
  minor: { length: 5, width: 0.5, fontSize: 0 },
} as const;
const LABEL_GAP = 16;
const BASELINE_WIDTH = 1;

/** Tick spacing, major and medium intervals (none in mm) of a unit. */
function unitRules(unit: string): { step: number; major: number; medium: number | null } {
  return unit === "in" ? { step: 0.25, major: 1, medium: 0.5 } : { step: 1, major: 10, medium: null };
}

const unitName = (unit: string) => (unit === "in" ? "in" : "mm");

function greatestCommonDivisor(a: number, b: number): number {
  return b === 0 ? a : greatestCommonDivisor(b, a % b);
}

/**
 * A ruler label: "0", a plain decimal in mm, whole and sixteenths reduced in
 * inches ("1/2", "1 1/2"); the unit follows only when no interval fits
 * between the value and the end of the ruler, so only the last label has it.
 */
export function formatRulerLabel(value: number, unit: string, intervals: readonly number[], total: number): string {
  let text: string;
  if (value === 0) text = "0";
  else if (unit !== "in") text = String(value);
  else {
    const whole = Math.floor(value);
    const sixteenths = Math.round((value - whole) * 16);
    if (sixteenths === 0) text = String(whole);
    else if (sixteenths === 16) text = String(whole + 1);
    else {
      const divisor = greatestCommonDivisor(sixteenths, 16);
      const fraction = `${sixteenths / divisor}/${16 / divisor}`;
      text = whole === 0 ? fraction : `${whole} ${fraction}`;
    }
  }
  const more = intervals.some((interval) => value + interval <= total);
  return more ? text : `${text} ${unitName(unit)}`;
}

type TickKind = keyof typeof TICKS;

/** The kind of tick at a value. */
function tickKind(value: number, major: number, medium: number | null): TickKind {
  if (Math.abs(value % major) < 0.001) return "major";
  if (medium !== null && Math.abs(value % medium) < 0.001) return "medium";
  return "minor";
}

/** The ruler lines and labels for a label at a zoom, in a unit and theme. */
export function rulerMarks(zoom: number, unit: string, theme: string, frame: RulerFrame): RulerMarks {
  const color = theme === "dark" ? RULER_COLOR_DARK : RULER_COLOR_LIGHT;
  const { step, major, medium } = unitRules(unit);
  const intervals = medium === null ? [major] : [major, medium];
  const k = frame.pxPerUnit;
  const lines: RulerLine[] = [
    { id: "ruler-h-baseline", points: [0, 0, frame.width * k, 0], stroke: color, strokeWidth: BASELINE_WIDTH / zoom },
    { id: "ruler-v-baseline", points: [0, 0, 0, frame.height * k], stroke: color, strokeWidth: BASELINE_WIDTH / zoom },
  ];
  const texts: RulerText[] = [];

  const axis = (side: "h" | "v", total: number) => {
    for (let i = 0; i * step <= total; i++) {
      const value = i * step;
      const p = value * k;
      const kind = tickKind(value, major, medium);
      const tick = TICKS[kind];
      const length = tick.length / zoom;
      lines.push({
        id: `ruler-${side}-${kind}-tick`,
        points: side === "h" ? [p, -length, p, 0] : [-length, p, 0, p],
        stroke: color,
        strokeWidth: tick.width / zoom,
      });
      if (kind === "minor") continue;
      const text = formatRulerLabel(value, unit, intervals, total);
      const fontSize = tick.fontSize / zoom;
      const width = text.length * fontSize * 0.8;
      texts.push(
        side === "h"
          ? { id: "ruler-h-label", text, x: p - width / 2, y: -length - LABEL_GAP / zoom, width, fontSize, align: "center", fill: color }
          : { id: "ruler-v-label", text, x: -length - width - 8 / zoom, y: p - fontSize / 2, width, fontSize, align: "right", fill: color },
      );
    }
  };
  axis("h", frame.width);
  axis("v", frame.height);
  return { lines, texts };
}

/** The number of grid steps that fit on a side, a rounding hair over a whole step counting as one. */
const stepsWithin = (side: number, spacing: number) => Math.floor(side / spacing + 1e-9);

/**
 * The grid lines: every 10 mm or 0.5 in, horizontals first, all on the
 * label; a line past the label's far edge would stand on the work area as a
 * stray light line.
 */
export function gridLines(zoom: number, unit: string, frame: RulerFrame): RulerLine[] {
  const spacing = unit === "in" ? 0.5 : 10;
  const k = frame.pxPerUnit;
  const line = (points: number[]): RulerLine => ({ id: "canvas-grid", points, stroke: GRID_COLOR, strokeWidth: 0.5 / zoom });
  const lines: RulerLine[] = [];
  for (let d = 0; d <= stepsWithin(frame.height, spacing); d++) lines.push(line([0, d * spacing * k, frame.width * k, d * spacing * k]));
  for (let d = 0; d <= stepsWithin(frame.width, spacing); d++) lines.push(line([d * spacing * k, 0, d * spacing * k, frame.height * k]));
  return lines;
}
