// Konva's Transformer draws its frame around all of its nodes and computes
// that frame again whenever any one node changes: a move of n selected
// shapes (a key press, an undo, a drag, a zoom) then costs n frames of n
// nodes each. Coalesced, all the changes of one task give one frame,
// computed before the layer draws again. An explicit refresh stays immediate,
// for callers that read the frame right after it.
import type Konva from "konva";

/** Makes the transformer's frame updates run once per task; returns what undoes it. */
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
    transformer._resetTransformCache();
    updateNow();
  };
  return () => {
    queued = false;
    transformer.update = update;
    transformer.forceUpdate = forceUpdate;
  };
}
