// On a large design the layer draws its shapes from pictures. The shape
// nodes, in stacking order, are cut into slices of consecutive nodes, each
// drawn once onto a canvas of its own, and a draw of the layer puts those
// pictures together in order between the label's furniture, which is drawn
// live. Only the slices whose nodes changed are drawn again:
// - a slice whose nodes all moved by one offset (a key move, a drag, the undo
//   of either), or whose view moved (a pan, a zoom), is shown from its picture
//   moved the same way, and drawn anew once the motion rests, a slice per task
//   (the new pictures of moved slices go on screen together, at the end);
// - a slice whose nodes moved apart is cut where the offsets differ, so a
//   moving selection gets pictures of its own;
// - a slice whose nodes changed otherwise is drawn again in the frame, as far
//   as the frame's budget goes; the rest follow in the next frames.
// A design of a few shapes is drawn as Konva draws it. Pictures of the label
// (print, export, thumbnail) draw the nodes themselves and never come here.
// This file hooks the layer's draw and hears the nodes' changes; the slices'
// pictures are slicePictures.ts, their drawing anew at rest and who waits for
// it picturesAtRest.ts, the hit graph from the slices hitAssembly.ts, and the
// state of a layer's pictures layerPictures.ts.
import Konva from "konva";
import { replaceLayerMember, watchNodeChanges } from "../../shapes/konvaInternals";
import { isShapeNode } from "../../shapes/shapeNode";
import { endPictures, picturesOf, startPictures } from "./layerPictures";
import { afterDraw, resolveIfSettled } from "./picturesAtRest";
import { drawFromPictures, dropPictures, noteChange, noteShift, sameItems } from "./slicePictures";

/** From this many shape nodes on, the layer draws them from pictures. */
export const PICTURES_FROM = 400;

/** A node was moved by (dx, dy) without its setters (a quiet move): the pictures hear of it. */
export function notePlaced(node: Konva.Node, dx: number, dy: number): void {
  const pictures = picturesOf(node.parent as Konva.Layer | null);
  if (!pictures) return;
  pictures.changes++;
  noteShift(pictures, node, dx, dy);
}

/** Makes the layer draw its shape nodes from pictures while it holds many; returns what undoes it. */
export function drawShapesFromPictures(layer: Konva.Layer): () => void {
  const pictures = startPictures(layer);
  const stopWatching = watchNodeChanges({
    attrChanged: (node, key, before) => {
      // Renderers hand over a new array of the same points at every commit of their record.
      if (Array.isArray(before) && sameItems(before, node.getAttr(key))) return;
      pictures.changes++;
      if (!pictures.live) return;
      if (node.parent === layer && (key === "x" || key === "y") && typeof before === "number") {
        const now = node.getAttr(key) as number;
        if (key === "x") noteShift(pictures, node, now - before, 0);
        else noteShift(pictures, node, 0, now - before);
        return;
      }
      noteChange(pictures, node);
    },
    drawRequested: (node) => {
      pictures.changes++;
      if (pictures.live) noteChange(pictures, node);
    },
  });
  const restoreDraw = replaceLayerMember(layer, "drawScene", (drawScene) => function (this: Konva.Layer, ...args) {
    // A picture of the label, a cache or a draw onto another canvas: Konva's own.
    if (args.some((arg) => arg !== undefined) || !this.isVisible()) return drawScene.apply(this, args);
    const children = this.getChildren();
    let shapeCount = 0;
    for (const child of children) if (isShapeNode(child)) shapeCount++;
    if (shapeCount < PICTURES_FROM) {
      if (pictures.slices.length > 0) dropPictures(pictures);
      const drawn = drawScene.apply(this, args);
      queueMicrotask(() => resolveIfSettled(pictures));
      return drawn;
    }
    const { view, behind, unpainted } = drawFromPictures(pictures, children, shapeCount);
    afterDraw(pictures, view, behind, unpainted);
    return this;
  });
  return () => {
    restoreDraw();
    stopWatching();
    if (pictures.restTimer !== null) clearTimeout(pictures.restTimer);
    dropPictures(pictures);
    endPictures(pictures);
    for (const run of pictures.motionWaiters.splice(0)) run();
    for (const run of pictures.restWaiters.splice(0)) run();
    for (const resolve of pictures.settledWaiters.splice(0)) resolve();
  };
}

