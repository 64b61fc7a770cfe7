// Konva draws a layer's hit graph (the picture a pointer is matched against)
// with every draw of the layer, in the same frame. With thousands of shapes
// it takes about as long as the drawing itself, so a key move or a change of
// the selection held the window twice as long as it needs to.
import type Konva from "konva";
import { dragsInProgress, isWaitingForDraw } from "../shapes/konvaInternals";

// Whether the release that ends a drag of the layer's nodes (or of the stage) is being handled: Konva has
// stopped the drag and not yet told its end.
function dragEndingOn(layer: Konva.Layer): boolean {
  for (const { node, dragStatus } of dragsInProgress()) {
    if (dragStatus === "stopped" && (node.getLayer() === layer || node === layer.getStage())) return true;
  }
  return false;
}

/**
 * Makes the layer draw its hit graph in a task of its own after the frame,
 * or at once when a pointer asks what is under it before then. Draws with a
 * canvas of their own stay immediate. Returns what undoes it.
 * - A hit graph due while the layer waits to be drawn again is left to that
 *   draw, which asks for it anew.
 * - The release that ends a drag fires no click, only its pointerup on what
 *   was under it: it is answered from the hit graph as it is, since the drop
 *   draws the layer, and its hit graph, again right after.
 */
export function drawHitGraphLater(layer: Konva.Layer): () => void {
  const drawHit = layer.drawHit;
  const getIntersection = layer.getIntersection;
  // Whether the hit graph lags the layer's last draw, and the task that draws it.
  let stale = false;
  let timer: ReturnType<typeof setTimeout> | null = null;
  const drawNow = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    if (!stale) return;
    stale = false;
    drawHit.call(layer);
  };
  const drawUnlessRedrawn = () => {
    timer = null;
    if (!isWaitingForDraw(layer)) drawNow();
  };
  layer.drawHit = function (this: Konva.Layer, ...args: Parameters<Konva.Layer["drawHit"]>) {
    if (args.length > 0 && args.some((arg) => arg !== undefined)) return drawHit.apply(this, args);
    stale = true;
    timer ??= setTimeout(drawUnlessRedrawn, 0);
    return this;
  };
  layer.getIntersection = function (this: Konva.Layer, position: Konva.Vector2d) {
    if (!dragEndingOn(layer)) drawNow();
    return getIntersection.call(this, position);
  };
  return () => {
    drawNow();
    layer.drawHit = drawHit;
    layer.getIntersection = getIntersection;
  };
}
