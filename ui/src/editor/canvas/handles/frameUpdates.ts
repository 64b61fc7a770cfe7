// Konva's Transformer draws its frame around all of its nodes and computes
// that frame again whenever it hears of a change: a pan or a zoom tells it
// two or three times in one step, and each frame of n selected shapes costs
// n nodes' boxes and a clearing of the frame's caches. Coalesced, all the
// changes of one task give one frame, computed before the layer draws again.
// An explicit refresh stays immediate, for callers that read the frame right
// after it.
import type Konva from "konva";
import {
  type FrameRect,
  isTransforming,
  nodeCacheEntry,
  nodeNumber,
  replaceFrameCacheReset,
  replaceFrameRect,
  resetFrameCache,
  setFramedNodes,
} from "../../shapes/konvaInternals";
import type { Point } from "../geometry";
import { placeOf } from "../large/nodePlace";

// The caches a reset of the transformer's frame clears. A child's absolute
// transform is computed from the transformer's, which it caches on the way.
const FRAME_CACHES = ["nodesRect", "transform", "absoluteTransform"];

// Konva keeps a cleared transform in its cache, marked dirty, to fill it in
// again on the next read: only a clean entry has been read since.
function isFresh(node: Konva.Node, key: string): boolean {
  const cached = nodeCacheEntry(node, key) as { dirty?: boolean } | undefined;
  return cached !== undefined && cached.dirty !== true;
}

/**
 * Makes the transformer's frame updates run once per task; returns what undoes it.
 * Each change heard also resets the frame's caches, which clears them down
 * through every handle: a reset that finds them cleared already (nothing read
 * the frame since the last one) is left out, so the changes of one step clear
 * them once.
 */
export function coalesceFrameUpdates(transformer: Konva.Transformer): () => void {
  const update = transformer.update;
  const forceUpdate = transformer.forceUpdate;
  let queued = false;
  const updateNow = () => {
    queued = false;
    update.call(transformer);
  };
  transformer.update = () => {
    if (queued) return;
    queued = true;
    queueMicrotask(() => {
      // A transformer taken off the canvas meanwhile has no frame to show.
      if (queued && transformer.getLayer()) updateNow();
    });
  };
  transformer.forceUpdate = () => {
    resetFrameCache(transformer);
    updateNow();
  };
  const restoreReset = replaceFrameCacheReset(transformer, (konvas) => () => {
    if (FRAME_CACHES.some((key) => isFresh(transformer, key))) konvas();
  });
  return () => {
    queued = false;
    transformer.update = update;
    transformer.forceUpdate = forceUpdate;
    restoreReset();
  };
}

/** The layer event a drag fires once its step has placed the framed nodes, which their setters did not tell. */
export const FRAMED_NODES_PLACED = "framedNodesPlaced";

/**
 * The frame again after the framed nodes changed: what Konva's Transformer
 * does when one of its nodes tells it of a change.
 */
export function refreshFrame(transformer: Konva.Transformer) {
  const nodes = transformer.nodes();
  if (nodes.length === 1 && transformer.useSingleNodeRotation()) transformer.rotation(nodes[0].getAbsoluteRotation());
  resetFrameCache(transformer);
  if (!isTransforming(transformer) && !transformer.isDragging()) transformer.update();
}

/**
 * The frame moved by (dx, dy) label px with all of its nodes: the frame
 * Konva would compute, without computing it from thousands of nodes. A
 * frame not computed since its last reset is computed as usual.
 */
export function shiftFrame(transformer: Konva.Transformer, dx: number, dy: number) {
  const rect = nodeCacheEntry(transformer, "nodesRect") as FrameRect | undefined;
  const layer = transformer.getLayer();
  if (!rect || !layer || isTransforming(transformer) || transformer.isDragging()) {
    refreshFrame(transformer);
    return;
  }
  const toScreen = layer.getAbsoluteTransform();
  const origin = toScreen.point({ x: 0, y: 0 });
  const moved = toScreen.point({ x: dx, y: dy });
  const shifted = { ...rect, x: rect.x + moved.x - origin.x, y: rect.y + moved.y - origin.y };
  const restore = replaceFrameRect(transformer, () => () => shifted);
  try {
    transformer.forceUpdate();
  } finally {
    restore();
  }
}

/**
 * Konva's Transformer puts about twenty listeners on every node it frames,
 * to hear its changes, and one to drag the others along. With 10,000 shapes
 * selected, putting them on and taking them off was most of a select-all,
 * and hearing them half of the commit of a key move. The handles hear their
 * layer instead:
 * - its moves (a pan, a zoom), and a drag's steps (`FRAMED_NODES_PLACED`),
 *   which have the frame worked out again;
 * - a drag starting on a framed node, which starts the handles' own drag
 *   (the canvas places the other nodes itself at every move).
 * The changes of the shapes' records reach them through `refreshFrame`, at
 * every commit of them. Returns what undoes it.
 */
export function listenOnLayerNotNodes(transformer: Konva.Transformer, layer: Konva.Layer): () => void {
  const setNodes = transformer.setNodes;
  const detach = transformer.detach;
  // The framed nodes as a set, made at the first drag that asks after an attaching.
  let framedList: readonly Konva.Node[] = [];
  let framed: Set<Konva.Node> | null = null;
  transformer.setNodes = function (this: Konva.Transformer, nodes: Konva.Node[] = []) {
    const kept = nodes.filter((node) => !node.isAncestorOf(this));
    setFramedNodes(this, kept);
    framedList = kept;
    framed = null;
    this.rotation(kept.length === 1 && this.useSingleNodeRotation() ? kept[0].getAbsoluteRotation() : 0);
    resetFrameCache(this);
    if (this.findOne(".top-left")) this.update();
    return this;
  };
  transformer.detach = function (this: Konva.Transformer) {
    setFramedNodes(this, []);
    framedList = [];
    framed = null;
    resetFrameCache(this);
  };
  const namespace = `.frame${nodeNumber(transformer)}`;
  layer.on(`absoluteTransformChange${namespace} ${FRAMED_NODES_PLACED}${namespace}`, () => refreshFrame(transformer));
  layer.on(`dragstart${namespace}`, (event) => {
    framed ??= new Set(framedList);
    if (framed.has(event.target) && !transformer.isDragging()) transformer.startDrag(event, false);
  });
  return () => {
    layer.off(namespace);
    transformer.setNodes = setNodes;
    transformer.detach = detach;
  };
}

/**
 * While a drag moves every attached node by one offset, their frame is the
 * frame at the start moved by that offset, read off one of them (`lead`):
 * computed from thousands of nodes at every pointer move, it was most of a
 * move's work. A zoom meanwhile has the frame computed again. Returns what
 * ends it: the frame stays where the steps put it when every node moved
 * by the lead's offset, and frames the nodes again otherwise.
 */
export function followRigidDrag(transformer: Konva.Transformer, lead: Konva.Node): () => void {
  const nodes = transformer.nodes();
  const starts = nodes.map(placeOf);
  const leadAt = placeOf(lead);
  let follow: () => FrameRect = () => ({ x: 0, y: 0, width: 0, height: 0, rotation: 0 });
  const restore = replaceFrameRect(transformer, (compute) => {
    const start = compute();
    const leadStart = lead.getAbsolutePosition();
    const zoom = lead.getAbsoluteScale();
    follow = () => {
      const scale = lead.getAbsoluteScale();
      if (scale.x !== zoom.x || scale.y !== zoom.y) return compute();
      const at = lead.getAbsolutePosition();
      return { ...start, x: start.x + at.x - leadStart.x, y: start.y + at.y - leadStart.y };
    };
    return follow;
  });
  return () => {
    // Every node where the lead's offset put it: the frame as the last step had it, without framing thousands
    // of nodes again.
    const leadNow = placeOf(lead);
    const dx = leadNow.x - leadAt.x;
    const dy = leadNow.y - leadAt.y;
    const rigid = nodes.every((node, i) => movedBy(node, starts[i], dx, dy));
    const last = rigid ? follow() : null;
    restore();
    if (!last) {
      transformer.forceUpdate();
      return;
    }
    const undo = replaceFrameRect(transformer, () => () => last);
    try {
      transformer.forceUpdate();
    } finally {
      undo();
    }
  };
}

// Whether a node stands (dx, dy) from `start`, but for the rounding of the sums that placed it.
function movedBy(node: Konva.Node, start: Point, dx: number, dy: number): boolean {
  const tolerance = 1e-9 * (1 + Math.abs(start.x) + Math.abs(start.y) + Math.abs(dx) + Math.abs(dy));
  const at = placeOf(node);
  return Math.abs(at.x - start.x - dx) <= tolerance && Math.abs(at.y - start.y - dy) <= tolerance;
}
