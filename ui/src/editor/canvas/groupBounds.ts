// The union box of shapes, each turned about its centre.
import { boxHeight } from "../model/kinds";
import type { Shape } from "../model/shape";
import type { Bounds } from "../shapes/points";

/** The box of shapes' turned boxes in label px; a line is as high as its stroke. Callers pass at least one shape. */
export function groupBounds(shapes: readonly Shape[]): Bounds {
  let left = Infinity;
  let top = Infinity;
  let right = -Infinity;
  let bottom = -Infinity;
  for (const shape of shapes) {
    const theta = ((shape.rotation ?? 0) * Math.PI) / 180;
    const w = shape.width;
    const h = boxHeight(shape);
    const cos = Math.abs(Math.cos(theta));
    const sin = Math.abs(Math.sin(theta));
    const halfWidth = (w * cos + h * sin) / 2;
    const halfHeight = (w * sin + h * cos) / 2;
    left = Math.min(left, shape.x - halfWidth);
    right = Math.max(right, shape.x + halfWidth);
    top = Math.min(top, shape.y - halfHeight);
    bottom = Math.max(bottom, shape.y + halfHeight);
  }
  return { left, top, right, bottom, width: right - left, height: bottom - top };
}
