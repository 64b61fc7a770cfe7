// Snapping of a dragged shape to the label's edges, centre lines and margin
// and to the other shapes. A shape snaps to a target once it comes within
// 3 px of it and then holds on to it until it is 6 px away. Distances are
// label px, so they do not change with the zoom.
import type { Shape } from "../model/shape";

/** Distance at which a target catches a free edge or centre. */
export const SNAP_GRAB_DISTANCE = 3;
/** Distance up to which a caught target holds on. */
export const SNAP_HOLD_DISTANCE = 6;

/** Guide lines in label px: x positions of vertical lines, y positions of horizontal ones. */
export interface SnapGuides {
  vertical: number[];
  horizontal: number[];
}

/** The target an axis snapped to last; null when it did not snap. */
export interface SnapAxisMemory {
  target: number;
  snapped: true;
}

export interface SnapMemory {
  x: SnapAxisMemory | null;
  y: SnapAxisMemory | null;
}

export const emptySnapMemory = (): SnapMemory => ({ x: null, y: null });

/** The label and the shapes a drag snaps against. */
export interface SnapScene {
  shapes: readonly Shape[];
  /** Label size and margin in label px. */
  labelWidth: number;
  labelHeight: number;
  margin: number;
}

export interface SnapResult {
  guides: SnapGuides;
  /** The snapped centre per axis, null where the axis did not snap. */
  snap: { x: number | null; y: number | null };
  /** The memory for the next step of the drag. */
  memory: SnapMemory;
}

type Edge = "start" | "end" | "centre";

/** A shape's unturned extent on one axis. */
interface Extent {
  start: number;
  end: number;
  centre: number;
}

/**
 * The box height snapping uses: a line is as thick as its stroke, whatever
 * its record's height says (that height draws nothing).
 */
function snapHeight(shape: Shape): number {
  return shape.type === "line" ? Number(shape.strokeWidth ?? 1) : shape.height;
}

/** The extents of a shape centred on (cx, cy), ignoring its rotation. */
function extents(shape: Shape, cx: number, cy: number): { x: Extent; y: Extent } {
  const w = shape.width;
  const h = snapHeight(shape);
  return {
    x: { start: cx - w / 2, end: cx + w / 2, centre: cx },
    y: { start: cy - h / 2, end: cy + h / 2, centre: cy },
  };
}

/** Snaps one axis: the candidates in order, the nearest within its threshold wins, ties keep the earlier. */
function snapAxis(
  candidates: readonly (readonly [number, Edge])[],
  lead: Extent,
  size: number,
  memory: SnapAxisMemory | null,
): { guides: number[]; snapped: number | null; memory: SnapAxisMemory | null } {
  const guides: number[] = [];
  let best = Infinity;
  let snapped: number | null = null;
  for (const [target, edge] of candidates) {
    const distance = Math.abs(lead[edge] - target);
    const threshold = memory && Math.abs(memory.target - target) < 0.5 ? SNAP_HOLD_DISTANCE : SNAP_GRAB_DISTANCE;
    if (distance >= threshold) continue;
    guides.push(target);
    if (distance < best) {
      best = distance;
      snapped = edge === "centre" ? target : edge === "start" ? target + size / 2 : target - size / 2;
    }
  }
  const unique = [...new Set(guides)];
  let nextMemory: SnapAxisMemory | null = null;
  if (snapped !== null) {
    const s = snapped;
    const held = unique.find((g) => Math.min(Math.abs(s - g), Math.abs(s - size / 2 - g), Math.abs(s + size / 2 - g)) < 1);
    if (held !== undefined) nextMemory = { target: held, snapped: true };
  }
  return { guides: unique, snapped, memory: nextMemory };
}

/** The targets of one axis in the order they are tried: label edges, centre, margin, then each other shape. */
function axisCandidates(length: number, margin: number, others: readonly Extent[]): [number, Edge][] {
  const candidates: [number, Edge][] = [
    [0, "start"],
    [length, "end"],
    [length / 2, "centre"],
  ];
  if (margin > 0) candidates.push([margin, "start"], [length - margin, "end"]);
  for (const other of others) {
    candidates.push(
      [other.start, "start"],
      [other.end, "end"],
      [other.centre, "centre"],
      [other.end, "start"],
      [other.start, "end"],
    );
  }
  return candidates;
}

/**
 * Where a lead shape proposed at centre (cx, cy) snaps, the guides to show
 * and the memory for the next step. Excluded shapes (the dragged selection)
 * and hidden shapes are no targets; locked shapes are.
 */
export function computeSnap(
  excluded: readonly string[],
  lead: Shape | undefined,
  cx: number,
  cy: number,
  scene: SnapScene,
  memory: SnapMemory,
): SnapResult {
  if (!lead) return { guides: { vertical: [], horizontal: [] }, snap: { x: null, y: null }, memory: emptySnapMemory() };
  const skip = new Set(excluded);
  const others = scene.shapes
    .filter((shape) => shape.visible !== false && !skip.has(shape.id))
    .map((shape) => extents(shape, shape.x, shape.y));
  const own = extents(lead, cx, cy);
  const x = snapAxis(
    axisCandidates(scene.labelWidth, scene.margin, others.map((e) => e.x)),
    own.x,
    lead.width,
    memory.x,
  );
  const y = snapAxis(
    axisCandidates(scene.labelHeight, scene.margin, others.map((e) => e.y)),
    own.y,
    snapHeight(lead),
    memory.y,
  );
  return {
    guides: { vertical: x.guides, horizontal: y.guides },
    snap: { x: x.snapped, y: y.snapped },
    memory: { x: x.memory, y: y.memory },
  };
}
