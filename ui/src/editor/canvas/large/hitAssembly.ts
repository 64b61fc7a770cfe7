// The hit graph of a large design put together from the slices' own: each
// slice's hit graph is kept like its picture, drawn anew only when a node of
// it changed or moved, or the view moved, and the layer's is put together
// from them in order with the furniture's, drawn live. When it is drawn is
// lazyHitGraph's concern.
import Konva from "konva";
import { canvasElement, HitCanvas, nativeContext } from "../../shapes/konvaInternals";
import { isShapeNode } from "../../shapes/shapeNode";
import { picturesOf, type Slice } from "./layerPictures";
import { sameMatrix } from "./slicePictures";

/** What a large design's hit graph is put together from: the layer's children, each run of shapes as slices. */
export type HitPlan = (Konva.Node | Slice)[];

/**
 * The plan of the layer's hit graph from the slices of its last draw, or
 * null when the layer draws its hit graph as Konva does: a small design, or
 * children that changed since the slices were cut.
 */
export function hitPlan(layer: Konva.Layer): HitPlan | null {
  const pictures = picturesOf(layer);
  if (!pictures || pictures.slices.length === 0) return null;
  const plan: HitPlan = [];
  const children = layer.getChildren();
  let next = 0;
  for (let i = 0; i < children.length; ) {
    const slice = pictures.sliceOf.get(children[i]);
    if (!slice) {
      if (isShapeNode(children[i])) return null;
      plan.push(children[i++]);
      continue;
    }
    if (slice !== pictures.slices[next]) return null;
    for (const node of slice.nodes) if (children[i++] !== node) return null;
    plan.push(slice);
    next++;
  }
  return next === pictures.slices.length ? plan : null;
}

/** Draws a slice's hit graph anew unless it holds; true when it was drawn. */
export function drawSliceHit(layer: Konva.Layer, slice: Slice): boolean {
  const view = layer.getAbsoluteTransform().getMatrix();
  if (slice.hit && slice.hitView && sameMatrix(slice.hitView, view)) return false;
  const own = layer.getHitCanvas();
  if (!slice.hit || slice.hit.width !== own.width || slice.hit.height !== own.height) {
    slice.hit = new HitCanvas({ width: own.width / own.pixelRatio, height: own.height / own.pixelRatio, pixelRatio: own.pixelRatio });
  }
  slice.hit.getContext().clear();
  for (const node of slice.nodes) node.drawHit(slice.hit);
  slice.hitView = view.slice();
  return true;
}

/** Puts the layer's hit graph together from the plan, whose slices' hit graphs hold. */
export function composeHit(layer: Konva.Layer, plan: HitPlan): void {
  const canvas = layer.getHitCanvas();
  canvas.getContext().clear();
  const context = nativeContext(canvas.getContext());
  for (const item of plan) {
    if (item instanceof Konva.Node) {
      item.drawHit(canvas);
    } else if (item.hit) {
      context.save();
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.imageSmoothingEnabled = false;
      context.drawImage(canvasElement(item.hit), 0, 0);
      context.restore();
    }
  }
}

/**
 * What changes whenever a node of the page changes, the layer's children
 * come or go, or its view moves: the same stamp twice means the layer would
 * draw the same hit graph. Null for a layer whose changes are not heard: it
 * may have changed at any time.
 */
export function layerChangeStamp(layer: Konva.Layer): string | null {
  const pictures = picturesOf(layer);
  if (!pictures) return null;
  return `${pictures.changes} ${layer.getChildren().length} ${layer.getAbsoluteTransform().getMatrix().join(" ")}`;
}

