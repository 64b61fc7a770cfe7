// Renders a region of a picture into a canvas: drawn at the working size,
// thresholded, smoothed and trimmed. The pixel passes run in bands of rows
// with a pause between them, so the page keeps answering while a large
// picture is done; a newer run makes an older one stop at its next pause.
import type { ImageProcessorSettings } from "./imageSettings";
import { MAX_WORKING_AREA, blackBounds, smoothRows, thresholdRows, workingSize } from "./pixelPipeline";

/** Pixels per band: a band takes a few milliseconds to some tens. */
const BAND_PIXELS = 1 << 18;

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

/** The part of a picture that is processed, in the picture's own pixels. */
export interface PictureRegion {
  image: HTMLImageElement;
  x: number;
  y: number;
  width: number;
  height: number;
}

/** The region drawn at the working size, kept while only the settings change. */
export interface WorkingPixels {
  region: PictureRegion;
  label: { width: number; height: number };
  maxArea: number;
  pixels: ImageData;
}

/** The region's pixels at the working size; from the cache when it holds the same region, label and limit. */
async function workingPixels(
  region: PictureRegion,
  label: { width: number; height: number },
  maxArea: number,
  cache: { current: WorkingPixels | null },
  current: StillCurrent,
): Promise<ImageData | null> {
  const kept = cache.current;
  if (kept && kept.region === region && kept.maxArea === maxArea && kept.label.width === label.width && kept.label.height === label.height) return kept.pixels;
  const size = workingSize(region.width, region.height, label.width, label.height, maxArea);
  if (!size) return null;
  const work = document.createElement("canvas");
  work.width = size.width;
  work.height = size.height;
  const context = work.getContext("2d", { willReadFrequently: true });
  if (!context) return null;
  context.drawImage(region.image, region.x, region.y, region.width, region.height, 0, 0, size.width, size.height);
  await pause();
  if (!current()) return null;
  const pixels = context.getImageData(0, 0, size.width, size.height);
  cache.current = { region, label: { ...label }, maxArea, pixels };
  await pause();
  return current() ? pixels : null;
}

/**
 * Processes the region into the target canvas, at the working size but at
 * most `maxArea` pixels; false when the run was overtaken or the region has
 * no size (the target then stays as it was).
 */
export async function processImage(
  region: PictureRegion,
  target: HTMLCanvasElement,
  settings: ImageProcessorSettings,
  label: { width: number; height: number },
  cache: { current: WorkingPixels | null },
  current: StillCurrent,
  maxArea = MAX_WORKING_AREA,
): Promise<boolean> {
  const original = await workingPixels(region, label, maxArea, cache, current);
  if (!original) return false;
  const { width, height } = original;
  const image = new ImageData(original.data.slice(), width, height);
  const data = image.data;
  const { threshold, invertColor } = settings;
  if (!(await inBands(width, height, current, (from, to) => thresholdRows(data, width, from, to, threshold, invertColor)))) return false;
  if (settings.smoothEdges) {
    const thresholded = data.slice();
    if (!(await inBands(width, height, current, (from, to) => smoothRows(thresholded, data, width, height, from, to, threshold)))) return false;
  }
  const bounds = settings.removeWhitespace ? blackBounds(data, width, height) : null;
  if (!current()) return false;

  // Put into a canvas of the result's size band by band, then shown at once.
  const left = bounds?.left ?? 0;
  const top = bounds?.top ?? 0;
  const result = document.createElement("canvas");
  result.width = bounds ? bounds.right - left + 1 : width;
  result.height = bounds ? bounds.bottom - top + 1 : height;
  const resultContext = result.getContext("2d");
  const out = target.getContext("2d", { willReadFrequently: true });
  if (!resultContext || !out) return false;
  const put = (from: number, to: number) => resultContext.putImageData(image, -left, -top, 0, from, width, to - from);
  if (!(await inBands(width, Math.min(height, top + result.height), current, (from, to) => put(Math.max(from, top), Math.max(to, top))))) return false;
  target.width = result.width;
  target.height = result.height;
  out.drawImage(result, 0, 0);
  return true;
}

/** The whole picture as a region. */
export function wholePicture(image: HTMLImageElement): PictureRegion {
  return { image, x: 0, y: 0, width: image.naturalWidth, height: image.naturalHeight };
}

/** The region of the picture under a crop given in shown pixels, whole pixels by truncation. */
export function croppedRegion(
  image: HTMLImageElement,
  crop: { x: number; y: number; width: number; height: number },
  shown: { width: number; height: number },
): PictureRegion {
  const scaleX = image.naturalWidth / shown.width;
  const scaleY = image.naturalHeight / shown.height;
  if (!(scaleX > 0 && scaleY > 0 && Number.isFinite(scaleX) && Number.isFinite(scaleY))) throw new Error("the picture has no size to crop");
  return {
    image,
    x: crop.x * scaleX,
    y: crop.y * scaleY,
    width: Math.max(1, Math.trunc(crop.width * scaleX)),
    height: Math.max(1, Math.trunc(crop.height * scaleY)),
  };
}
