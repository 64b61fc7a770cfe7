// Konva's Transformer draws its frame around all of its nodes and computes
// that frame again whenever any one node changes: a move of n selected
// shapes (a key press, an undo, a drag, a zoom) then costs n frames of n
// nodes each, and n clearings of the frame's caches. Coalesced, all the changes of one task give one frame,
// computed before the layer draws again. An explicit refresh stays immediate,
// for callers that read the frame right after it.
import type Konva from "konva";

// The caches a reset of the transformer's frame clears. A child's absolute
// transform is computed from the transformer's, which it caches on the way.
const FRAME_CACHES = ["nodesRect", "transform", "absoluteTransform"];

/**
 * Makes the transformer's frame updates run once per task; returns what undoes it.
 * Each attached node's move also resets the frame's caches, which clears them
 * down through every handle: a reset that finds them cleared already (nothing
 * read the frame since the last one) is left out, so a move of n nodes clears
 * them once.
 */
export function coalesceFrameUpdates(transformer: Konva.Transformer): () => void {
  const update = transformer.update;
  const forceUpdate = transformer.forceUpdate;
  const resetTransformCache = transformer._resetTransformCache;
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
    transformer._resetTransformCache();
    updateNow();
  };
  transformer._resetTransformCache = () => {
    if (FRAME_CACHES.some((key) => transformer._cache.has(key))) resetTransformCache.call(transformer);
  };
  return () => {
    queued = false;
    transformer.update = update;
    transformer.forceUpdate = forceUpdate;
    transformer._resetTransformCache = resetTransformCache;
  };
}

/**
 * Konva's Transformer drags every other attached node along with the
 * pressed one, and each of them then reports its own moves: with thousands
 * selected, every pointer move is reported thousands of times, and each
 * report walks all the nodes. The canvas places the other nodes itself at
 * every move, so a node attached from now on only starts the handles' own
 * drag with its own (Konva's rule for that is kept). Returns what undoes it.
 */
export function keepOtherNodesOutOfDrags(transformer: Konva.Transformer): () => void {
  const proxyDrag = transformer._proxyDrag;
  transformer._proxyDrag = function (this: Konva.Transformer, node: Konva.Node) {
    node.on(`dragstart.${this._getEventNamespace()}`, (event) => {
      if (!this.isDragging() && node !== this.findOne(".back")) this.startDrag(event, false);
    });
  };
  return () => {
    transformer._proxyDrag = proxyDrag;
  };
}

// The frame as Konva computes it, from every attached node: absolute px and the frame's turn.
interface NodeRect {
  x: number;
  y: number;
  width: number;
  height: number;
  rotation: number;
}
type FramedTransformer = Konva.Transformer & { __getNodeRect(): NodeRect };

/**
 * While a drag moves every attached node by one offset, their frame is the
 * frame at the start moved by that offset, read off one of them (`lead`):
 * computed from thousands of nodes at every pointer move, it was most of a
 * move's work. A zoom meanwhile has the frame computed again. Returns what
 * ends it, which frames the nodes again where they are.
 */
export function followRigidDrag(transformer: Konva.Transformer, lead: Konva.Node): () => void {
  const framed = transformer as FramedTransformer;
  const compute = framed.__getNodeRect;
  const start = compute.call(framed);
  const leadStart = lead.getAbsolutePosition();
  const zoom = lead.getAbsoluteScale();
  framed.__getNodeRect = function (this: FramedTransformer) {
    const scale = lead.getAbsoluteScale();
    if (scale.x !== zoom.x || scale.y !== zoom.y) return compute.call(this);
    const at = lead.getAbsolutePosition();
    return { ...start, x: start.x + at.x - leadStart.x, y: start.y + at.y - leadStart.y };
  };
  return () => {
    framed.__getNodeRect = compute;
    transformer.forceUpdate();
  };
}
