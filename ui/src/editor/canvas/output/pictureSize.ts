// The pixel size of a label picture and what to ask the canvas for to get it.

/**
 * Pixels of a side of L canvas px at a pixel ratio: L × ratio cut to a whole
 * number (a 50 mm side at 203 dpi is 188.976 px, 399.6 dots: 399), with a
 * hair of tolerance so that a product that is whole in exact arithmetic
 * (200 / W × W) is not cut one short; at least 1.
 */
export function pictureSide(lengthPx: number, pixelRatio: number): number {
  return Math.max(1, Math.floor(lengthPx * pixelRatio + 1e-6));
}

/** The pixel size of the picture of a label of width × height canvas px. */
export function pictureSize(width: number, height: number, pixelRatio: number) {
  return { width: pictureSide(width, pixelRatio), height: pictureSide(height, pixelRatio) };
}

/**
 * What to ask Konva for: a canvas cuts its size to whole pixels, so each side
 * is asked half a pixel longer than the wanted size and the cut lands on it.
 */
export function regionRequest(width: number, height: number, pixelRatio: number) {
  const size = pictureSize(width, height, pixelRatio);
  return {
    x: 0,
    y: 0,
    width: (size.width + 0.5) / pixelRatio,
    height: (size.height + 0.5) / pixelRatio,
    pixelRatio,
  };
}
