// The attributes of an image shape's nodes: a group placed at the centre
// holding the ground (the fill) and the picture, mirrored about the box's
// centre and optionally cropped to a rectangle of the source pixels.
import { placementAttrs, type DrawnShape } from "../shapeNode";

/** The group: the box of the shape with its pivot at the centre. */
export function imageGroupAttrs(shape: DrawnShape, isBackground = false) {
  return {
    ...placementAttrs(shape, isBackground),
    width: shape.width,
    height: shape.height,
    offsetX: shape.width / 2,
    offsetY: shape.height / 2,
  };
}

/** The ground behind the picture, filling the box. */
export function imageGroundAttrs(shape: DrawnShape) {
  return { x: 0, y: 0, width: shape.width, height: shape.height, fill: shape.fill };
}

/** The crop rectangle in source pixels, or undefined when the whole picture is shown. */
export function imageCrop(shape: DrawnShape) {
  if (!shape.hasCrop) return undefined;
  const left = shape.cropLeft ?? 0;
  const top = shape.cropTop ?? 0;
  return { x: left, y: top, width: (shape.cropRight ?? 0) - left, height: (shape.cropBottom ?? 0) - top };
}

/** The picture node: stretched over the box, mirrored by negative scales about the centre. */
export function imagePictureAttrs(shape: DrawnShape) {
  return {
    x: shape.width / 2,
    y: shape.height / 2,
    width: shape.width,
    height: shape.height,
    offsetX: shape.width / 2,
    offsetY: shape.height / 2,
    scaleX: shape.horizontalFlip ? -1 : 1,
    scaleY: shape.verticalFlip ? -1 : 1,
    crop: imageCrop(shape),
  };
}
