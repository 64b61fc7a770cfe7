// The records the renderers draw: each shape laid over its kind's defaults,
// cached per record object so that an unchanged record hands its renderer
// the very same object and the memoised renderer does not draw again.
import { shapeDefaults } from "../model/kinds";
import type { Shape } from "../model/shape";
import type { DrawnShape } from "./shapeNode";

const drawnRecords = new WeakMap<Shape, DrawnShape>();

/** The shape over its kind's defaults, the same object for the same record. */
export function drawnShape(shape: Shape): DrawnShape {
  let drawn = drawnRecords.get(shape);
  if (!drawn) {
    drawn = { ...shapeDefaults(shape.type), ...shape } as DrawnShape;
    drawnRecords.set(shape, drawn);
  }
  return drawn;
}
