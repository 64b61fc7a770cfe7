// The attributes of a line's Konva Arrow: a path through the shape's centre
// along its turned x axis, `width` less the stroke long, with an optional head
// at the end only.
import { HIT_STROKE_WIDTH, dashOf, placementAttrs, type DrawnShape } from "../shapeNode";

/** Arrow attributes for a line record; the record's height plays no part. */
export function lineNodeAttrs(shape: DrawnShape) {
  const length = Math.max(0, shape.width - shape.strokeWidth);
  const arrowSize = shape.hasArrow ? (shape.arrowSize ?? 5) : 0;
  return {
    ...placementAttrs(shape),
    points: [0, 0, length, 0],
    width: length,
    height: shape.strokeWidth,
    offsetX: length / 2,
    offsetY: 0,
    stroke: shape.stroke,
    fill: shape.stroke,
    strokeWidth: shape.strokeWidth,
    dash: dashOf(shape),
    lineCap: shape.lineCap ?? "square",
    pointerAtBeginning: false,
    pointerAtEnding: true,
    pointerLength: arrowSize,
    pointerWidth: arrowSize * 0.8,
    closed: false,
    hitStrokeWidth: HIT_STROKE_WIDTH,
  };
}
