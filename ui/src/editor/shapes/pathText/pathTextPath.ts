// The path a path text runs along, as SVG path data: once around the ellipse
// inscribed in w × h, or a sine wave across the width.
import type { DrawnShape } from "../shapeNode";

type PathFields = Pick<DrawnShape, "pathStyle" | "pathStyleWaveCycles" | "pathOffset" | "horizontalAlign">;

// At most two decimals, trailing zeros dropped.
function coordinate(value: number): string {
  const rounded = Math.round(value * 100) / 100;
  return String(Object.is(rounded, -0) ? 0 : rounded);
}

function pathData(points: [number, number][]): string {
  return points.map(([x, y], i) => `${i === 0 ? "M" : " L"}${coordinate(x)},${coordinate(y)}`).join("");
}

// Where the middle of a text centred on the circle sits: left side, top, right side or (default) bottom.
function circleStartAngle(align: unknown): number {
  if (align === "left") return 0;
  if (align === "center") return Math.PI / 2;
  if (align === "right") return Math.PI;
  return -Math.PI / 2;
}

export function pathTextPathData(shape: PathFields, w: number, h: number): string {
  const offset = Number(shape.pathOffset) || 0;
  if (shape.pathStyle === "circle") {
    const start = circleStartAngle(shape.horizontalAlign);
    // The offset is an arc length on a circle whose radius is the mean of the half axes.
    const shift = w + h === 0 ? 0 : (offset * 4) / (w + h);
    const direction = shape.horizontalAlign === "bottom-center" ? -1 : 1;
    const points: [number, number][] = [];
    for (let f = 0; f <= 360; f++) {
      const angle = start + shift + (direction * f * Math.PI) / 180;
      points.push([w / 2 + (w / 2) * Math.cos(angle), h / 2 + (h / 2) * Math.sin(angle)]);
    }
    return pathData(points);
  }
  if (shape.pathStyle === "wave" && w !== 0) {
    const cycles = Number(shape.pathStyleWaveCycles) || 0;
    const points: [number, number][] = [];
    for (let s = 0; s < w; s++) {
      const phase = ((s + offset) / w) * 2 * Math.PI;
      points.push([s, h / 2 + (h / 2) * Math.sin(phase * cycles)]);
    }
    return pathData(points);
  }
  return "";
}
