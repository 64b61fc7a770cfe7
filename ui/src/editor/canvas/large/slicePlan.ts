// How the canvas cuts its shape nodes into slices drawn as pictures: runs of
// consecutive shape nodes in stacking order, the slices of the last draw kept
// where their nodes still stand together in the same order.

/** How far a node moved, in label px. */
export interface Shift {
  x: number;
  y: number;
}

// Moves add up in floating point: x + 1 - x need not be 1.
const SAME_SHIFT = 1e-6;

/** Whether two shifts are the same, up to the rounding of adding moves up. */
export function sameShift(a: Shift, b: Shift): boolean {
  return Math.abs(a.x - b.x) < SAME_SHIFT && Math.abs(a.y - b.y) < SAME_SHIFT;
}

/** The most nodes a slice holds for a design of `count` shape nodes: about ten slices, none tiny. */
export function sliceSizeFor(count: number): number {
  return Math.max(300, Math.ceil(count / 10));
}

function standsAt<T>(children: readonly T[], at: number, nodes: readonly T[]): boolean {
  if (at + nodes.length > children.length) return false;
  for (let i = 0; i < nodes.length; i++) if (children[at + i] !== nodes[i]) return false;
  return true;
}

/**
 * The layer's children in drawing order, with each run of shape nodes given
 * as slices: a slice of `sliceOf` whose nodes stand together in the same
 * order is kept as it is; the other shape nodes form new slices (arrays of
 * nodes) of at most `size` nodes, each ending before a kept slice.
 */
export function planSlices<T, S extends { nodes: readonly T[] }>(
  children: readonly T[],
  isShape: (child: T) => boolean,
  sliceOf: ReadonlyMap<T, S>,
  size: number,
): (T | S | T[])[] {
  const plan: (T | S | T[])[] = [];
  const kept = new Set<S>();
  const keepable = (at: number): S | null => {
    const slice = sliceOf.get(children[at]);
    return slice && slice.nodes[0] === children[at] && !kept.has(slice) && standsAt(children, at, slice.nodes)
      ? slice
      : null;
  };
  let i = 0;
  while (i < children.length) {
    const child = children[i];
    if (!isShape(child)) {
      plan.push(child);
      i++;
      continue;
    }
    const slice = keepable(i);
    if (slice) {
      kept.add(slice);
      plan.push(slice);
      i += slice.nodes.length;
      continue;
    }
    const nodes = [child];
    i++;
    while (i < children.length && nodes.length < size && isShape(children[i]) && !keepable(i)) nodes.push(children[i++]);
    plan.push(nodes);
  }
  return plan;
}

/** The nodes cut into runs of consecutive nodes that moved by the same shift. */
export function runsOfEqualShift<T>(nodes: readonly T[], shiftOf: (node: T) => Shift): T[][] {
  const runs: T[][] = [];
  let last: Shift | null = null;
  for (const node of nodes) {
    const shift = shiftOf(node);
    if (last && sameShift(shift, last)) runs[runs.length - 1].push(node);
    else runs.push([node]);
    last = shift;
  }
  return runs;
}
