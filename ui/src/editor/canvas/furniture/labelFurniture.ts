// The label's furniture around and over the shapes: dashed border, margin
// guide, snapping guides and the lock marks of locked selected shapes.
// Lengths that must look the same at every zoom are screen px / zoom.
import type { Shape } from "../../model/shape";
import { shapesById } from "../../model/shapeLookup";
import type { SnapGuides } from "../pointer/snapping";

export const FURNITURE_BLUE = "#2563eb";
export const GUIDE_RED = "#ef4444";

/** The outline of a rectangular or round label, inset by inset px. */
export type LabelOutline =
  | { kind: "rect"; x: number; y: number; width: number; height: number }
  | { kind: "circle"; x: number; y: number; radius: number };

/** The border of the label. */
export function borderOutline(width: number, height: number, labelType: string): LabelOutline {
  if (labelType === "circle") return { kind: "circle", x: width / 2, y: height / 2, radius: Math.min(width, height) / 2 };
  return { kind: "rect", x: 0, y: 0, width, height };
}

/** The margin guide, or null when there is no margin or nothing is left inside it. */
export function marginOutline(width: number, height: number, labelType: string, margin: number): LabelOutline | null {
  if (!(margin > 0)) return null;
  if (labelType === "circle") {
    const radius = Math.min(width, height) / 2 - margin;
    return radius > 0 ? { kind: "circle", x: width / 2, y: height / 2, radius } : null;
  }
  return { kind: "rect", x: margin, y: margin, width: width - 2 * margin, height: height - 2 * margin };
}

/** The guide lines as flat point lists: verticals across the label's height, then horizontals across its width. */
export function guideLines(guides: SnapGuides, width: number, height: number): number[][] {
  return [...guides.vertical.map((x) => [x, 0, x, height]), ...guides.horizontal.map((y) => [0, y, width, y])];
}

/** Centres of the lock marks: one per selected shape that is locked, in selection order. */
export function lockMarkCentres(shapes: readonly Shape[], selected: readonly string[]): { id: string; x: number; y: number }[] {
  const marks: { id: string; x: number; y: number }[] = [];
  if (selected.length === 0) return marks;
  const byId = shapesById(shapes);
  for (const id of selected) {
    const shape = byId.get(id);
    if (shape?.locked === true) marks.push({ id, x: shape.x, y: shape.y });
  }
  return marks;
}
