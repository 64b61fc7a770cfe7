// Renders a picture into the processed canvas: drawn at the working size,
// thresholded, smoothed and trimmed. The pixel passes run in bands of rows
// with a pause between them, so the page keeps answering while a large
// picture is done; a newer run makes an older one stop at its next pause.
import type { ImageProcessorSettings } from "./imageSettings";
import { blackBounds, smoothRows, thresholdRows, workingSize } from "./pixelPipeline";

/** Pixels per band: a band takes some tens of milliseconds. */
const BAND_PIXELS = 1 << 20;

export type StillCurrent = () => boolean;

const pause = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

/** Runs the pass over the rows band by band; false when the run was overtaken. */
async function inBands(width: number, height: number, current: StillCurrent, pass: (rowFrom: number, rowTo: number) => void): Promise<boolean> {
  const rows = Math.max(1, Math.floor(BAND_PIXELS / width));
  for (let row = 0; row < height; row += rows) {
    pass(row, Math.min(height, row + rows));
    await pause();
    if (!current()) return false;
  }
  return true;
}

/**
 * Processes the source into the target canvas; false when the run was
 * overtaken or the source has no size (the target then stays as it was).
 */
export async function processImage(
  source: HTMLImageElement | HTMLCanvasElement,
  target: HTMLCanvasElement,
  settings: ImageProcessorSettings,
  label: { width: number; height: number },
  current: StillCurrent,
): Promise<boolean> {
  const natural = source instanceof HTMLImageElement ? { width: source.naturalWidth, height: source.naturalHeight } : source;
  const size = workingSize(natural.width, natural.height, label.width, label.height);
  if (!size) return false;
  const { width, height } = size;
  const work = document.createElement("canvas");
  work.width = width;
  work.height = height;
  const context = work.getContext("2d", { willReadFrequently: true });
  if (!context) return false;
  context.drawImage(source, 0, 0, width, height);
  await pause();
  if (!current()) return false;

  const image = context.getImageData(0, 0, width, height);
  const data = image.data;
  const { threshold, invertColor } = settings;
  if (!(await inBands(width, height, current, (from, to) => thresholdRows(data, width, from, to, threshold, invertColor)))) return false;
  if (settings.smoothEdges) {
    const thresholded = data.slice();
    if (!(await inBands(width, height, current, (from, to) => smoothRows(thresholded, data, width, height, from, to, threshold)))) return false;
  }
  const bounds = settings.removeWhitespace ? blackBounds(data, width, height) : null;
  if (!current()) return false;

  const out = target.getContext("2d", { willReadFrequently: true });
  if (!out) return false;
  if (bounds) {
    target.width = bounds.right - bounds.left + 1;
    target.height = bounds.bottom - bounds.top + 1;
    out.putImageData(image, -bounds.left, -bounds.top);
  } else {
    target.width = width;
    target.height = height;
    out.putImageData(image, 0, 0);
  }
  return true;
}

/** The region of the picture under a crop given in shown pixels, as a canvas. */
export function croppedSource(
  picture: HTMLImageElement,
  crop: { x: number; y: number; width: number; height: number },
  shown: { width: number; height: number },
): HTMLCanvasElement {
  const scaleX = picture.naturalWidth / shown.width;
  const scaleY = picture.naturalHeight / shown.height;
  const canvas = document.createElement("canvas");
  canvas.width = Math.max(1, Math.trunc(crop.width * scaleX));
  canvas.height = Math.max(1, Math.trunc(crop.height * scaleY));
  const context = canvas.getContext("2d");
  if (!context) throw new Error("no 2D context for the crop");
  context.drawImage(picture, crop.x * scaleX, crop.y * scaleY, canvas.width, canvas.height, 0, 0, canvas.width, canvas.height);
  return canvas;
}
