// Cropping an image keeps the picture's scale on the canvas: the shape's box
// grows and shrinks with the kept part of the source picture.
import { MIN_BOX_SIZE } from "../../editor/model/fieldRule";
import type { Shape } from "../../editor/model/shape";

export type CropHandle = "left" | "top" | "right" | "bottom";

/** The crop rectangle in source px; an image without one keeps the whole picture. */
export function cropOf(shape: Shape) {
  const originalWidth = shape.originalWidth ?? shape.width;
  const originalHeight = shape.originalHeight ?? shape.height;
  return {
    originalWidth,
    originalHeight,
    left: shape.cropLeft ?? 0,
    top: shape.cropTop ?? 0,
    right: shape.cropRight ?? originalWidth,
    bottom: shape.cropBottom ?? originalHeight,
  };
}

/** The fields for turning cropping on or off. */
export function cropToggleFields(shape: Shape, on: boolean) {
  const crop = cropOf(shape);
  const widthRatio = (crop.right - crop.left) / crop.originalWidth;
  const heightRatio = (crop.bottom - crop.top) / crop.originalHeight;
  return on
    ? { hasCrop: true, width: shape.width * widthRatio, height: shape.height * heightRatio }
    : { hasCrop: false, width: shape.width / widthRatio, height: shape.height / heightRatio };
}

/** The fields for a handle moved to `value`, or null when the box would fall below its minimum. */
export function cropMoveFields(shape: Shape, handle: CropHandle, value: number) {
  const crop = cropOf(shape);
  const keptWidth = crop.right - crop.left;
  const keptHeight = crop.bottom - crop.top;
  let fields: Record<string, number>;
  if (handle === "left") {
    const u = Math.min(value, crop.right - 1);
    fields = { cropLeft: u, width: ((crop.right - u) / keptWidth) * shape.width };
  } else if (handle === "right") {
    const u = Math.max(value, crop.left + 1);
    fields = { cropRight: u, width: ((u - crop.left) / keptWidth) * shape.width };
  } else if (handle === "top") {
    const u = Math.min(value, crop.bottom - 1);
    fields = { cropTop: u, height: ((crop.bottom - u) / keptHeight) * shape.height };
  } else {
    const u = Math.max(value, crop.top + 1);
    fields = { cropBottom: u, height: ((u - crop.top) / keptHeight) * shape.height };
  }
  const size = fields.width ?? fields.height;
  return Number.isFinite(size) && size >= MIN_BOX_SIZE ? fields : null;
}

/** The clip path of the darkened part outside the crop rectangle. */
export function outsideCropPolygon(shape: Shape): string {
  const crop = cropOf(shape);
  const pct = (part: number, whole: number) => `${(part / whole) * 100}%`;
  const l = pct(crop.left, crop.originalWidth);
  const r = pct(crop.right, crop.originalWidth);
  const tp = pct(crop.top, crop.originalHeight);
  const b = pct(crop.bottom, crop.originalHeight);
  const points = [["0%", "0%"], ["0%", "100%"], [l, "100%"], [l, tp], [r, tp], [r, b], [l, b], [l, "100%"], ["100%", "100%"], ["100%", "0%"]];
  return `polygon(${points.map(([x, y]) => `${x} ${y}`).join(", ")})`;
}
