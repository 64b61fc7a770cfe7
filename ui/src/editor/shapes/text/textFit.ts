// Fitting a text shape's box to the size its text takes.
import type { Shape } from "../../model/shape";

export interface Size {
  width: number;
  height: number;
}

export type FitMode = "content" | "bounds";

export interface FittedBox extends Size {
  x: number;
  y: number;
}

/**
 * The box a text shape should have for a measured text size, keeping its
 * top-left corner, or null when it is within half a pixel of the current one
 * and still holds the text (Konva drops a line, or the end of an unwrapped
 * line, that passes the box by any fraction). "content" hugs an unwrapped
 * text; "bounds" only lets it grow. A wrapped text keeps its width and takes
 * the height of its lines.
 */
export function fittedBox(shape: Pick<Shape, "x" | "y" | "width" | "height" | "wrap">, measured: Size, mode: FitMode): FittedBox | null {
  let width: number;
  let height: number;
  if ((shape.wrap ?? "none") === "none") {
    width = mode === "content" ? measured.width : Math.max(shape.width, measured.width);
    height = mode === "content" ? measured.height : Math.max(shape.height, measured.height);
  } else {
    width = shape.width;
    height = measured.height;
  }
  const holdsText = shape.width >= width && shape.height >= height;
  if (holdsText && Math.abs(width - shape.width) <= 0.5 && Math.abs(height - shape.height) <= 0.5) return null;
  const left = shape.x - shape.width / 2;
  const top = shape.y - shape.height / 2;
  return { width, height, x: left + width / 2, y: top + height / 2 };
}

