// The toolbar's six alignments: each moves the selected shapes' centres so
// that their turned outlines meet an edge or the middle of a reference box.
import { groupBounds } from "../../editor/canvas/groupBounds";
import type { Shape } from "../../editor/model/shape";
import type { ShapeChange } from "../../editor/store/designStore";
import type { Bounds } from "../../editor/shapes/points";

export type Alignment = "left" | "center" | "right" | "top" | "middle" | "bottom";

/** The box shapes align to: several shapes to their union, one shape to the label inside its margin. */
export function alignmentReference(selected: readonly Shape[], label: { width: number; height: number }, marginPx: number): Bounds {
  if (selected.length > 1) return groupBounds(selected);
  const m = marginPx;
  return { left: m, top: m, right: label.width - m, bottom: label.height - m, width: label.width - 2 * m, height: label.height - 2 * m };
}

/** The new centre coordinate of a shape with outline box b against reference r. */
function alignedCentre(alignment: Alignment, r: Bounds, b: Bounds): { x: number } | { y: number } {
  switch (alignment) {
    case "left":
      return { x: r.left + b.width / 2 };
    case "center":
      return { x: r.left + r.width / 2 };
    case "right":
      return { x: r.right - b.width / 2 };
    case "top":
      return { y: r.top + b.height / 2 };
    case "middle":
      return { y: r.top + r.height / 2 };
    case "bottom":
      return { y: r.bottom - b.height / 2 };
  }
}

/** The position changes that align the selected shapes, one per shape. */
export function alignmentChanges(alignment: Alignment, selected: readonly Shape[], label: { width: number; height: number }, marginPx: number): ShapeChange[] {
  const reference = alignmentReference(selected, label, marginPx);
  return selected.map((shape) => ({ id: shape.id, props: alignedCentre(alignment, reference, groupBounds([shape])) }));
}
