// Konva's Transformer places every framed node for a step of a transform,
// then fires its "transform" once per framed node. A listener that writes
// the whole selection back at each of them did the step's work once per
// node: with 10,000 shapes selected, a resize held the window for minutes.
import type Konva from "konva";

/**
 * Calls `listener` once per step of a transform of the handles, after the
 * step has placed every framed node; returns what undoes it.
 */
export function onTransformSteps(transformer: Konva.Transformer, listener: () => void): () => void {
  const namespace = "transform.steps";
  transformer.on(namespace, (event) => {
    // The step's first notice: the framed nodes are in their places, and the other notices add nothing.
    if (event.target === transformer.nodes()[0]) listener();
  });
  return () => transformer.off(namespace);
}
