// Snapping of a dragged shape to the label's edges, centre lines and margin
// and to the other shapes. A shape snaps to a target once it comes within
// 3 px of it and then holds on to it until it is 6 px away. Distances are
// label px, so they do not change with the zoom.
import { boxHeight } from "../../model/kinds";
import type { Shape } from "../../model/shape";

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

/** The extents of a shape centred on (cx, cy), ignoring its rotation. */
function extents(shape: Shape, cx: number, cy: number): { x: Extent; y: Extent } {
  const w = shape.width;
  const h = boxHeight(shape);
  return {
    x: { start: cx - w / 2, end: cx + w / 2, centre: cx },
    y: { start: cy - h / 2, end: cy + h / 2, centre: cy },
  };
}

/** One target of an axis: its position, the lead's edge it is tried against, and its place in the order of trial. */
interface Candidate {
  target: number;
  edge: Edge;
  order: number;
}

/** The targets of one lead edge sorted by position, so the few near the lead are found by bisection. */
interface EdgeTargets {
  sorted: Candidate[];
  /** Targets that are not finite numbers: no order holds them, so they are tried every time. */
  irregular: Candidate[];
}

/** The targets of one axis, per lead edge. */
type AxisTargets = Record<Edge, EdgeTargets>;

/** What a lead snaps against, built once when a drag starts and looked up at every pointer move. */
export interface SnapTargets {
  x: AxisTargets;
  y: AxisTargets;
}

const EDGES: readonly Edge[] = ["start", "end", "centre"];
const SEARCH_WINDOW = SNAP_HOLD_DISTANCE + 1;

// Sorts the candidates of an axis into their lead edges.
function axisTargets(candidates: readonly (readonly [number, Edge])[]): AxisTargets {
  const targets = {} as AxisTargets;
  for (const edge of EDGES) targets[edge] = { sorted: [], irregular: [] };
  candidates.forEach(([target, edge], order) => {
    const into = targets[edge];
    (Number.isFinite(target) ? into.sorted : into.irregular).push({ target, edge, order });
  });
  for (const edge of EDGES) targets[edge].sorted.sort((a, b) => a.target - b.target || a.order - b.order);
  return targets;
}

// The index of the first sorted candidate at or above a position.
function firstAtOrAbove(sorted: readonly Candidate[], position: number): number {
  let low = 0;
  let high = sorted.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (sorted[middle].target < position) low = middle + 1;
    else high = middle;
  }
  return low;
}

// The candidates of an axis that may catch the lead, in the order of trial.
// Only those within the hold distance can (the window is a pixel wider, so
// rounding never drops one; the trial decides); a lead value that is not a
// finite number is compared with every candidate, as a trial of all would be.
function nearCandidates(targets: AxisTargets, lead: Extent): Candidate[] {
  const near: Candidate[] = [];
  for (const edge of EDGES) {
    const { sorted, irregular } = targets[edge];
    const value = lead[edge];
    if (!Number.isFinite(value)) {
      near.push(...sorted);
    } else {
      for (let i = firstAtOrAbove(sorted, value - SEARCH_WINDOW); i < sorted.length; i++) {
        if (sorted[i].target > value + SEARCH_WINDOW) break;
        near.push(sorted[i]);
      }
    }
    near.push(...irregular);
  }
  return near.sort((a, b) => a.order - b.order);
}

/** Snaps one axis: the candidates in order, the nearest within its threshold wins, ties keep the earlier. */
function snapAxis(
  candidates: readonly Candidate[],
  lead: Extent,
  size: number,
  memory: SnapAxisMemory | null,
): { guides: number[]; snapped: number | null; memory: SnapAxisMemory | null } {
  const guides: number[] = [];
  let best = Infinity;
  let snapped: number | null = null;
  for (const { target, edge } of candidates) {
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
 * The targets of a drag: the label's lines and the other shapes. Excluded
 * shapes (the dragged selection) and hidden shapes are no targets; locked
 * shapes are.
 */
export function snapTargets(scene: SnapScene, excluded: readonly string[]): SnapTargets {
  const skip = new Set(excluded);
  const others = scene.shapes
    .filter((shape) => shape.visible !== false && !skip.has(shape.id))
    .map((shape) => extents(shape, shape.x, shape.y));
  return {
    x: axisTargets(axisCandidates(scene.labelWidth, scene.margin, others.map((e) => e.x))),
    y: axisTargets(axisCandidates(scene.labelHeight, scene.margin, others.map((e) => e.y))),
  };
}

const noSnap = (): SnapResult => ({ guides: { vertical: [], horizontal: [] }, snap: { x: null, y: null }, memory: emptySnapMemory() });

/** Where a lead shape proposed at centre (cx, cy) snaps against prepared targets, the guides and the next memory. */
export function snapAgainst(targets: SnapTargets, lead: Shape | undefined, cx: number, cy: number, memory: SnapMemory): SnapResult {
  if (!lead) return noSnap();
  const own = extents(lead, cx, cy);
  const x = snapAxis(nearCandidates(targets.x, own.x), own.x, lead.width, memory.x);
  const y = snapAxis(nearCandidates(targets.y, own.y), own.y, boxHeight(lead), memory.y);
  return {
    guides: { vertical: x.guides, horizontal: y.guides },
    snap: { x: x.snapped, y: y.snapped },
    memory: { x: x.memory, y: y.memory },
  };
}

/** Where a lead shape proposed at centre (cx, cy) snaps among the scene's targets, the guides and the next memory. */
export function computeSnap(
  excluded: readonly string[],
  lead: Shape | undefined,
  cx: number,
  cy: number,
  scene: SnapScene,
  memory: SnapMemory,
): SnapResult {
  if (!lead) return noSnap();
  return snapAgainst(snapTargets(scene, excluded), lead, cx, cy, memory);
}
