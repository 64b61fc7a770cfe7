// A picture held as a data URL; `fill` is a background behind it and `stroke`
// a tint ("#000000" meaning none). Crop edges are in source pixels.
import { defineKind } from "./shapeKind";

export const imageKind = defineKind({
  type: "image",
  traits: { nameKeys: ["type.image", "type.images"], savedAsPicture: true, ownSection: { id: "image", onlyOne: true } },
  own: {
    hasFill: true,
    hasStrokeWidth: false,
    strokeWidth: 0,
    src: "",
    horizontalFlip: false,
    verticalFlip: false,
    hasCrop: false,
    originalWidth: 100,
    originalHeight: 100,
    cropLeft: 0,
    cropTop: 0,
    cropRight: 100,
    cropBottom: 100,
  },
});

const embeddedPicturePrefix = "data:image/";

/**
 * The picture source the page may load for an image shape, or null when the
 * shape is to be shown as a picture that failed to load. Only embedded
 * pictures load: any other address would make the page fetch it and taint
 * the canvas, which then can no longer be printed or exported.
 */
export function loadableImageSrc(src: unknown): string | null {
  if (typeof src !== "string") return null;
  return src.slice(0, embeddedPicturePrefix.length).toLowerCase() === embeddedPicturePrefix ? src : null;
}
