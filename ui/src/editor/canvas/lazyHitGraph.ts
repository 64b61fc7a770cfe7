// Konva draws a layer's hit graph (the picture a pointer is matched against)
// with every draw of the layer, in the same frame. With thousands of shapes
// it takes about as long as the drawing itself, so a key move or a change of
// the selection held the window twice as long as it needs to.
import type Konva from "konva";

/**
 * Makes the layer draw its hit graph in a task of its own after the frame,
 * or at once when a pointer asks what is under it before then. Draws with a
 * canvas of their own stay immediate. Returns what undoes it.
 */
export function drawHitGraphLater(layer: Konva.Layer): () => void {
  const drawHit = layer.drawHit;
  const getIntersection = layer.getIntersection;
  let pending: ReturnType<typeof setTimeout> | null = null;
  const flush = () => {
    if (pending === null) return;
    clearTimeout(pending);
    pending = null;
    drawHit.call(layer);
  };
  layer.drawHit = function (this: Konva.Layer, ...args: Parameters<Konva.Layer["drawHit"]>) {
    if (args.length > 0 && args.some((arg) => arg !== undefined)) return drawHit.apply(this, args);
    pending ??= setTimeout(flush, 0);
    return this;
  };
  layer.getIntersection = function (this: Konva.Layer, position: Konva.Vector2d) {
    flush();
    return getIntersection.call(this, position);
  };
  return () => {
    flush();
    layer.drawHit = drawHit;
    layer.getIntersection = getIntersection;
  };
}
