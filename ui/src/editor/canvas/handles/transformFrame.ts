// The rules of the transform handles: which handles a selection gets, the
// smallest frame they may make, and the records a transform writes.
import { MIN_BOX_SIZE } from "../../model/fieldRule";
import { kindTrait } from "../../model/kinds";
import type { Shape } from "../../model/shape";
import { selectedRecords } from "../../model/shapeLookup";
import type { ShapeChange } from "../../store/designStore";

export const ALL_ANCHORS = [
  "top-left",
  "top-center",
  "top-right",
  "middle-left",
  "middle-right",
  "bottom-left",
  "bottom-center",
  "bottom-right",
] as const;
export const LINE_ANCHORS = ["middle-left", "middle-right"] as const;

/** What the handles derive from the selected shapes (taken in stacking order). */
export interface SelectionFacts {
  selected: readonly Shape[];
  allLines: boolean;
  anyLocked: boolean;
}

/** The selection facts of the document. */
export function selectionFacts(shapes: readonly Shape[], selectedIds: readonly string[]): SelectionFacts {
  const selected = selectedRecords(shapes, selectedIds);
  return {
    selected,
    allLines: selected.length > 0 && selected.every((shape) => kindTrait(shape.type, "flat") === true),
    anyLocked: selected.some((shape) => shape.locked === true),
  };
}

/** The shapes in stacking order as last seen, and a number that changes whenever their ids or visibility do. */
export interface Stacking {
  shapes: readonly Shape[];
  version: number;
}

function sameStacking(before: readonly Shape[], after: readonly Shape[]): boolean {
  if (before.length !== after.length) return false;
  for (let i = 0; i < after.length; i++) {
    const was = before[i];
    const now = after[i];
    if (was !== now && (was.id !== now.id || (was.visible === false) !== (now.visible === false))) return false;
  }
  return true;
}

/**
 * The stacking after the document changed to `shapes`: its version moves on
 * when the ids in order or the hidden ones changed (the handles attach
 * again), and stays for any other change, at the cost of one pass over the
 * shapes.
 */
export function nextStacking(last: Stacking | null, shapes: readonly Shape[]): Stacking {
  if (last && last.shapes === shapes) return last;
  if (last && sameStacking(last.shapes, shapes)) return { shapes, version: last.version };
  return { shapes, version: (last?.version ?? 0) + 1 };
}

// One list of each for every render: a new one would count as a change of the handles, and draw the layer.
const ALL_ANCHOR_LIST: string[] = [...ALL_ANCHORS];
const LINE_ANCHOR_LIST: string[] = [...LINE_ANCHORS];

/** The handle settings that depend on the selection. */
export function handleSettings(facts: SelectionFacts) {
  return {
    enabledAnchors: facts.allLines ? LINE_ANCHOR_LIST : ALL_ANCHOR_LIST,
    resizeEnabled: !facts.anyLocked,
    rotateEnabled: !facts.anyLocked,
  };
}

/** A frame of the handles in screen px. */
export interface Frame {
  x: number;
  y: number;
  width: number;
  height: number;
  rotation: number;
}

/**
 * The frame the handles may take: a new frame whose smaller side is below
 * 2.01 label px, or negative (a flip), is refused and the old one stays;
 * lines may take any frame.
 */
export function acceptFrame(oldFrame: Frame, newFrame: Frame, zoom: number, allLines: boolean): Frame {
  if (allLines) return newFrame;
  return Math.min(newFrame.width, newFrame.height) / zoom < MIN_BOX_SIZE ? oldFrame : newFrame;
}

export interface Point {
  x: number;
  y: number;
}

/** How a resize handle moves: the smallest frame side (screen px), a kept ratio, scaling about the centre. */
export interface HandleRule {
  minSide: number;
  keepRatio: boolean;
  centred: boolean;
}

/**
 * Where a dragged resize handle may go, in the frame's own coordinates (top
 * left 0, 0): never nearer to the fixed edge or corner (the centre when
 * scaling about it) than the smallest frame allows, so the frame stops there
 * instead of passing the opposite side, which would make Konva flip the
 * shape. With the ratio kept a corner also stays on its own side of the fixed
 * corner, at least as far from it as the smallest frame of that ratio needs.
 */
export function heldHandle(anchor: string, point: Point, frame: { width: number; height: number }, rule: HandleRule): Point {
  const dirX = anchor.includes("left") ? -1 : anchor.includes("right") ? 1 : 0;
  const dirY = anchor.includes("top") ? -1 : anchor.includes("bottom") ? 1 : 0;
  const fixedX = rule.centred ? frame.width / 2 : dirX < 0 ? frame.width : 0;
  const fixedY = rule.centred ? frame.height / 2 : dirY < 0 ? frame.height : 0;
  const need = rule.centred ? rule.minSide / 2 : rule.minSide;
  if (dirX !== 0 && dirY !== 0 && rule.keepRatio) {
    // Konva scales the frame by the handle's distance from the fixed corner.
    let dx = dirX * Math.max(dirX * (point.x - fixedX), 0);
    let dy = dirY * Math.max(dirY * (point.y - fixedY), 0);
    const diagonal = Math.hypot(frame.width, frame.height);
    const nearest = (need * diagonal) / Math.min(frame.width, frame.height);
    if (Math.hypot(dx, dy) < nearest) {
      dx = (dirX * frame.width * nearest) / diagonal;
      dy = (dirY * frame.height * nearest) / diagonal;
    }
    return { x: fixedX + dx, y: fixedY + dy };
  }
  const held = (value: number, dir: number, fixed: number) =>
    dir > 0 ? Math.max(value, fixed + need) : dir < 0 ? Math.min(value, fixed - need) : value;
  return { x: held(point.x, dirX, fixedX), y: held(point.y, dirY, fixedY) };
}

/** A node's state after the handles changed it. */
export interface TransformedNode {
  id: string;
  x: number;
  y: number;
  scaleX: number;
  scaleY: number;
  rotation: number;
}

/** An angle brought into 0 ... 360. */
export function normalisedRotation(degrees: number): number {
  return ((degrees % 360) + 360) % 360;
}

const scaled = (list: unknown, factor: number) => (Array.isArray(list) ? list.map((length) => Number(length) * factor) : []);
const sum = (list: number[]) => list.reduce((total, length) => total + length, 0);

/**
 * The changes a transform writes: centre, the box scaled by the node's
 * scale (font sizes and strokes stay), the rotation; a table's rows and
 * columns are scaled with it and its box is their sums.
 */
export function transformChanges(nodes: readonly TransformedNode[], shapes: readonly Shape[]): ShapeChange[] {
  const byId = new Map(shapes.map((shape) => [shape.id, shape]));
  const changes: ShapeChange[] = [];
  for (const node of nodes) {
    const record = byId.get(node.id);
    if (!record) continue;
    const props: Record<string, unknown> = {
      x: node.x,
      y: node.y,
      width: record.width * node.scaleX,
      height: record.height * node.scaleY,
      rotation: normalisedRotation(node.rotation),
    };
    if (kindTrait(record.type, "sizedByGrid") === true) {
      const rowHeights = scaled(record.rowHeights, node.scaleY);
      const colWidths = scaled(record.colWidths, node.scaleX);
      props.rowHeights = rowHeights;
      props.colWidths = colWidths;
      if (colWidths.length > 0) props.width = sum(colWidths);
      if (rowHeights.length > 0) props.height = sum(rowHeights);
    }
    changes.push({ id: node.id, props });
  }
  return changes;
}

/** Where the context button sits beside the handles' client rectangle (container px). */
export function contextButtonPlace(rect: { x: number; y: number; width: number; height: number }) {
  return { x: rect.x + rect.width + 20, y: rect.y + 25 };
}
