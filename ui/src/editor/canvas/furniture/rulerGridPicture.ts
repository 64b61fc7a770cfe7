// The rulers and the grid drawn as one picture: their lines and labels are
// painted by a single node, kept as a cached bitmap at the zoom's screen
// resolution, and painted again only when what they show changes. A bitmap
// that would grow past a cap (a large label at a high zoom) is not kept: the
// node then paints its lines on each draw.
import type { RulerLine, RulerMarks, RulerText } from "./rulerMarks";

/** The largest cached bitmap, in device px. */
export const MAX_CACHED_PIXELS = 8_000_000;

export interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** The box, in label px, that holds every line (with its stroke) and every label. */
export function marksBounds(lines: readonly RulerLine[], texts: readonly RulerText[]): Box | null {
  let left = Infinity;
  let top = Infinity;
  let right = -Infinity;
  let bottom = -Infinity;
  const take = (x0: number, y0: number, x1: number, y1: number) => {
    left = Math.min(left, x0);
    top = Math.min(top, y0);
    right = Math.max(right, x1);
    bottom = Math.max(bottom, y1);
  };
  for (const line of lines) {
    const half = line.strokeWidth / 2;
    for (let i = 0; i + 1 < line.points.length; i += 2) {
      take(line.points[i] - half, line.points[i + 1] - half, line.points[i] + half, line.points[i + 1] + half);
    }
  }
  for (const text of texts) take(text.x, text.y, text.x + text.width, text.y + text.fontSize);
  if (left === Infinity) return null;
  return { x: left, y: top, width: right - left, height: bottom - top };
}

/** The pixel ratio to cache a box at for a zoom, or null when the bitmap would pass the cap. */
export function cachePixelRatio(box: Box, zoom: number, devicePixelRatio: number): number | null {
  const ratio = zoom * devicePixelRatio;
  return box.width * ratio * box.height * ratio <= MAX_CACHED_PIXELS ? ratio : null;
}

/** Strokes each line on a 2D context already in label px. */
function strokeLines(context: CanvasRenderingContext2D, lines: readonly RulerLine[]): void {
  for (const line of lines) {
    context.beginPath();
    context.moveTo(line.points[0], line.points[1]);
    for (let i = 2; i + 1 < line.points.length; i += 2) context.lineTo(line.points[i], line.points[i + 1]);
    context.strokeStyle = line.stroke;
    context.lineWidth = line.strokeWidth;
    context.stroke();
  }
}

/** Paints the ruler lines and labels, then the grid over them, on a 2D context already in label px. */
export function paintRulerGrid(context: CanvasRenderingContext2D, grid: readonly RulerLine[], rulers: RulerMarks | null): void {
  if (rulers) {
    strokeLines(context, rulers.lines);
    context.textBaseline = "middle";
    for (const text of rulers.texts) {
      context.font = `normal ${text.fontSize}px Arial`;
      context.fillStyle = text.fill;
      context.textAlign = text.align;
      const x = text.align === "center" ? text.x + text.width / 2 : text.x + text.width;
      context.fillText(text.text, x, text.y + text.fontSize / 2);
    }
  }
  strokeLines(context, grid);
}
