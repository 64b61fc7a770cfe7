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
 * every move, so only the frame's own following is kept.
 */
export function keepOtherNodesOutOfDrags(transformer: Konva.Transformer, nodes: readonly Konva.Node[]): void {
  const namespace = transformer._getEventNamespace();
  for (const node of nodes) node.off(`dragmove.${namespace}`);
}
