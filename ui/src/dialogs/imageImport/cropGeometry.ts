// The shown size of the picture in the crop widget and its first crop.
import { centerCrop, type PercentCrop, type PixelCrop } from "react-image-crop";

export interface Size {
  width: number;
  height: number;
}

/** The picture's size as shown; null when it has none. */
export function shownPictureSize(element: HTMLImageElement): Size | null {
  const box = element.getBoundingClientRect();
  const style = getComputedStyle(element);
  let width = parseFloat(style.width) || box.width;
  let height = parseFloat(style.height) || box.height;
  const { naturalWidth, naturalHeight } = element;
  const parent = element.parentElement;
  if (parent && (width >= naturalWidth || height >= naturalHeight)) {
    const k = Math.min((parent.clientWidth - 20) / naturalWidth, (parent.clientHeight - 20) / naturalHeight);
    if (k < 1) {
      width = naturalWidth * k;
      height = naturalHeight * k;
    }
  }
  if (!(width > 0)) width = naturalWidth;
  if (!(height > 0)) height = naturalHeight;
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
