// The shown size of the picture in the crop widget and its first crop.
import { centerCrop, type PercentCrop, type PixelCrop } from "react-image-crop";

export interface Size {
  width: number;
  height: number;
}

/**
 * The picture's size as shown, the box the crop widget measures its pixel
 * crops in; the natural size where the element has no size yet. Null when
 * the picture has none.
 */
export function shownPictureSize(element: HTMLImageElement): Size | null {
  const box = element.getBoundingClientRect();
  const style = getComputedStyle(element);
  let width = parseFloat(style.width) || box.width;
  let height = parseFloat(style.height) || box.height;
  if (!(width > 0)) width = element.naturalWidth;
  if (!(height > 0)) height = element.naturalHeight;
  return width > 0 && height > 0 ? { width, height } : null;
}

/** The first crop: 80 % by 80 % in the middle, as percent and as shown pixels. */
export function initialCrop(shown: Size): { percent: PercentCrop; pixels: PixelCrop | undefined } {
  const percent = centerCrop({ unit: "%", width: 80, height: 80 }, shown.width, shown.height);
  const pixels: PixelCrop = {
    unit: "px",
    x: Math.round(shown.width * 0.1),
    y: Math.round(shown.height * 0.1),
    width: Math.round(shown.width * 0.8),
    height: Math.round(shown.height * 0.8),
  };
  return { percent, pixels: pixels.width === 0 || pixels.height === 0 ? undefined : pixels };
}
