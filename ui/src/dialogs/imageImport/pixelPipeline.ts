// The black-and-white conversion of an imported picture, on RGBA pixel rows:
// threshold, the 3 x 3 smoothing pass and the bounds of the black pixels.
// Each pass works on a band of rows so that a large picture can be done in
// several short tasks.

/** The largest working canvas side and area: beyond them the web view gives blank canvases. */
export const MAX_WORKING_SIDE = 8192;
export const MAX_WORKING_AREA = 4096 * 4096;
/** The preview's area: enough for its pane, small enough that every pass over it is short. */
export const PREVIEW_MAX_AREA = 1024 * 1024;

/**
 * The working canvas: five times the label's shorter side wide (in proportion
 * to the source), whole pixels by truncation, scaled down to the canvas
 * limits and to `maxArea` with its aspect kept. Null for a source or label
 * without size.
 */
export function workingSize(
  sourceWidth: number,
  sourceHeight: number,
  labelWidth: number,
  labelHeight: number,
  maxArea = MAX_WORKING_AREA,
): { width: number; height: number } | null {
  if (!(sourceWidth > 0 && sourceHeight > 0 && labelWidth > 0 && labelHeight > 0)) return null;
  const s = Math.min(labelWidth, labelHeight) / sourceWidth;
  let width = sourceWidth * s * 5;
  let height = sourceHeight * s * 5;
  const area = Math.min(maxArea, MAX_WORKING_AREA);
  const cap = Math.min(1, MAX_WORKING_SIDE / width, MAX_WORKING_SIDE / height, Math.sqrt(area / (width * height)));
  width *= cap;
  height *= cap;
  return { width: Math.max(1, Math.trunc(width)), height: Math.max(1, Math.trunc(height)) };
}

const setWhite = (data: Uint8ClampedArray, i: number) => {
  data[i] = 255;
  data[i + 1] = 255;
  data[i + 2] = 255;
  data[i + 3] = 0;
};
const setBlack = (data: Uint8ClampedArray, i: number) => {
  data[i] = 0;
  data[i + 1] = 0;
  data[i + 2] = 0;
  data[i + 3] = 255;
};

/** Rows [rowFrom, rowTo) to transparent white or black by their grey level; in place. */
export function thresholdRows(data: Uint8ClampedArray, width: number, rowFrom: number, rowTo: number, threshold: number, invert: boolean): void {
  for (let i = rowFrom * width * 4, end = rowTo * width * 4; i < end; i += 4) {
    const grey = data[i + 3] === 0 ? 255 : 0.3 * data[i] + 0.59 * data[i + 1] + 0.11 * data[i + 2];
    if (grey >= threshold !== invert) setWhite(data, i);
    else setBlack(data, i);
  }
}

/**
 * Rows [rowFrom, rowTo) of `out` from the thresholded `source`: white where
 * the mean red value of the pixel's 3 x 3 neighbourhood inside the picture is
 * at least threshold x 0.8, else black.
 */
export function smoothRows(source: Uint8ClampedArray, out: Uint8ClampedArray, width: number, height: number, rowFrom: number, rowTo: number, threshold: number): void {
  const limit = threshold * 0.8;
  for (let y = rowFrom; y < rowTo; y++) {
    const top = Math.max(0, y - 1);
    const bottom = Math.min(height - 1, y + 1);
    for (let x = 0; x < width; x++) {
      const left = Math.max(0, x - 1);
      const right = Math.min(width - 1, x + 1);
      let sum = 0;
      for (let ny = top; ny <= bottom; ny++) {
        for (let nx = left; nx <= right; nx++) sum += source[(ny * width + nx) * 4];
      }
      const mean = sum / ((bottom - top + 1) * (right - left + 1));
      const i = (y * width + x) * 4;
      if (mean >= limit) setWhite(out, i);
      else setBlack(out, i);
    }
  }
}

export interface PixelBounds {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** The box of the pixels whose red value is 0, edges included; null when there is none. */
export function blackBounds(data: Uint8ClampedArray, width: number, height: number): PixelBounds | null {
  let left = width;
  let top = height;
  let right = -1;
  let bottom = -1;
  for (let y = 0; y < height; y++) {
    const row = y * width * 4;
    for (let x = 0; x < width; x++) {
      if (data[row + x * 4] !== 0) continue;
      if (x < left) left = x;
      if (x > right) right = x;
      if (y < top) top = y;
      bottom = y;
    }
  }
  return right < 0 ? null : { left, top, right, bottom };
}

/** The size of the added image shape: `size` along the longer side, the other in proportion. */
export function importedShapeSize(canvasWidth: number, canvasHeight: number, size: number): { width: number; height: number } {
  if (canvasWidth > canvasHeight) return { width: size, height: (size / canvasWidth) * canvasHeight };
  return { width: (size / canvasHeight) * canvasWidth, height: size };
}
