// Position and size fields of the Basics section: what they show and what an
// entry writes. Entries the field cannot read as a number count as 0, so a
// record never receives NaN.
import { readNumber } from "../../editor/model/fieldRule";
import { lengthText } from "../../editor/model/labelMetrics";
import type { Shape } from "../../editor/model/shape";
import type { Bounds } from "../../editor/shapes/points";
import type { ShapeChange } from "../../editor/store/designStore";

/** A typed entry as a number; empty, a lone minus sign or text count as 0. */
export function entryNumber(entry: string): number {
  return readNumber(entry) ?? 0;
}

/** A length in px shown in the display unit: 2 decimals, no trailing zeros. */
export const shownLength = (px: number, unitScale: number): string => lengthText(px / unitScale);

/** Moves every shape so the union box's left (x) or top (y) edge lies at the entry. */
export function moveEdgeChanges(shapes: readonly Shape[], bound: Bounds, axis: "x" | "y", entry: string, unitScale: number): ShapeChange[] {
  const edge = axis === "x" ? bound.left : bound.top;
  const delta = entryNumber(entry) * unitScale - edge;
  return shapes.map((shape) => ({ id: shape.id, props: { [axis]: shape[axis] + delta } }));
}

/** Gives every listed shape the entry as its width or height. */
export function sizeChanges(ids: readonly string[], field: "width" | "height", entry: string, unitScale: number): ShapeChange[] {
  const size = entryNumber(entry) * unitScale;
  return ids.map((id) => ({ id, props: { [field]: size } }));
}

/** An angle in 0..359 for any whole-degree value, also the buttons' unbounded steps. */
export const wrappedRotation = (value: number) => (((value % 360) + 360) % 360);
