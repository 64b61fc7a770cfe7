// Konva draws a layer's hit graph (the picture a pointer is matched against)
// with every draw of the layer, in the same frame. With thousands of shapes
// it takes about as long as the drawing itself, so a key move or a change of
// the selection held the window twice as long as it needs to. A look-up of a
// point here also names a shape only where it is drawn (see AROUND).
import Konva from "konva";
import { dragsInProgress, isWaitingForDraw, replaceLayerMember } from "../../shapes/konvaInternals";
import { isShapeNode } from "../../shapes/shapeNode";
import { composeHit, drawSliceHit, hitPlan, layerChangeStamp, type HitPlan } from "./hitAssembly";
import { picturesOf } from "./layerPictures";
import { canvasMayBeDrawn, drawnOnlyWhen, taskBudget, whenMotionRests } from "./picturesAtRest";
import { PICTURES_FROM } from "./shapePictures";
import { releaseOnce } from "./releaseOnce";

/** How long one task of drawing a large design's hit graph may take (at least one node is drawn). */
export const HIT_SLICE_MS = 25;

// A pixel on the soft edge of a shape blends its colour key with what lies beneath, and a blend may by
// chance be the key of another shape, far away (Konva's look-up takes it for that shape), or, rounded
// once more where slices were put together, name none: a shape is named only where its own hit drawing
// covers the point, else the first shape a point around names that does.
const AROUND = [[-1, -1], [0, -1], [1, -1], [-1, 0], [1, 0], [-1, 1], [0, 1], [1, 1]] as const;

// Whether the release that ends a drag of the layer's nodes (or of the stage) is being handled: Konva has
// stopped the drag and not yet told its end.
function dragEndingOn(layer: Konva.Layer): boolean {
  for (const { node, dragStatus } of dragsInProgress()) {
    if (dragStatus === "stopped" && (node.getLayer() === layer || node === layer.getStage())) return true;
  }
  return false;
}

function shapeNodeCount(layer: Konva.Layer): number {
  let count = 0;
  for (const child of layer.getChildren()) if (isShapeNode(child)) count++;
  return count;
}

// What holds a layer's hit graph back (shapes mounting a slice per frame), and what goes on once none does.
const holds = new WeakMap<Konva.Layer, { count: number; resume: () => void }>();

const heldBack = (layer: Konva.Layer) => (holds.get(layer)?.count ?? 0) > 0;

/**
 * Holds the layer's hit graph back until the returned function is called:
 * while thousands of new shapes mount a slice per frame, a hit graph after
 * each slice's draw is put together again after the next one. A pointer
 * that asks meanwhile has it drawn at once.
 */
export function holdHitGraph(layer: Konva.Layer | null): () => void {
  const hold = layer && holds.get(layer);
  if (!hold) return () => undefined;
  hold.count++;
  return releaseOnce(() => {
    hold.count--;
    if (hold.count === 0) hold.resume();
  });
}

// A hit graph being drawn a part at a time: the slices' own hit graphs and then the whole put together, or,
// without slices, the layer's children one by one as Konva's own draw of it goes.
type HitDrawing =
  | { fromSlices: true; stamp: string | null }
  | { children: Konva.Node[]; next: number; stamp: string | null };

/**
 * Makes the layer draw its hit graph in a task of its own after the frame,
 * or at once when a pointer asks what is under it before then. Draws with a
 * canvas of their own stay immediate. Returns what undoes it.
 * - A hit graph due or under way while the layer waits to be drawn again is
 *   left to that draw, which asks for it anew.
 * - The release that ends a drag fires no click, only its pointerup on what
 *   was under it: it is answered from the hit graph as it is, since the drop
 *   draws the layer, and its hit graph, again right after.
 * - On a large design no node changed since the last hit graph (a draw that
 *   only put pictures together again) leaves it as it is. A new one is put
 *   together from the hit graphs of the canvas's slices of shapes, each drawn
 *   anew only when a node of it changed (a change of the selection draws only
 *   the handles'), in tasks of HIT_SLICE_MS (longer for an open). It waits
 *   until a motion has rested, so that its frames come first; a pointer that
 *   asks meanwhile has the rest drawn at once.
 */
export function drawHitGraphLater(layer: Konva.Layer): () => void {
  // Konva's own draw of the whole hit graph, set below.
  let drawHit: Konva.Layer["drawHit"] = layer.drawHit;
  // Whether the hit graph lags the layer's last draw, and the task that draws it.
  let stale = false;
  let timer: ReturnType<typeof setTimeout> | null = null;
  let drawing: HitDrawing | null = null;
  let drawnStamp: string | null = null;
  // On a large design, what calls off the wait for the motion to rest.
  let waiting: (() => void) | null = null;

  // Starts the hit graph anew; false when the whole graph is drawn at once as Konva does, or holds as it is.
  const begin = (): boolean => {
    stale = false;
    drawing = null;
    if (shapeNodeCount(layer) < PICTURES_FROM || !layer.shouldDrawHit()) {
      drawnStamp = null;
      drawHit.call(layer);
      return false;
    }
    const stamp = layerChangeStamp(layer);
    if (stamp !== null && stamp === drawnStamp) return false;
    if (hitPlan(layer)) {
      drawing = { fromSlices: true, stamp };
    } else {
      layer.getHitCanvas().getContext().clear();
      drawing = { children: [...layer.getChildren()], next: 0, stamp };
    }
    return true;
  };
  // Goes on with the hit graph under way until the deadline (performance.now()); true when done.
  const goOn = (deadline: number): boolean => {
    const job = drawing;
    if (!job) return true;
    if (!layer.shouldDrawHit()) {
      // A drag began meanwhile: Konva draws no hit graph under it, and the drop draws the layer again.
      drawing = null;
      drawnStamp = null;
      stale = true;
      return true;
    }
    if ("fromSlices" in job) {
      // The slices as they stand now: a picture drawn anew since the last task may have joined two of them.
      const plan = hitPlan(layer);
      if (!plan) {
        drawHit.call(layer);
      } else {
        const slices = plan.filter((item): item is Exclude<HitPlan[number], Konva.Node> => !(item instanceof Konva.Node));
        for (let i = 0; i < slices.length; i++) {
          if (drawSliceHit(layer, slices[i]) && performance.now() >= deadline && i + 1 < slices.length) return false;
        }
        composeHit(layer, plan);
      }
    } else {
      const canvas = layer.getHitCanvas();
      do {
        const child = job.children[job.next++];
        // A node taken off the layer meanwhile is no part of it; the change drew the layer again anyway.
        if (child.getLayer() === layer) child.drawHit(canvas);
      } while (job.next < job.children.length && performance.now() < deadline);
      if (job.next < job.children.length) return false;
    }
    drawnStamp = job.stamp;
    drawing = null;
    return true;
  };
  // The next task of the hit graph; on a large design, once no motion is under way.
  const schedule = () => {
    if (timer !== null || waiting !== null) return;
    if (layer.getChildren().length < PICTURES_FROM) {
      timer = setTimeout(work, 0);
      return;
    }
    const cancel = whenMotionRests(layer, () => {
      waiting = null;
      timer = setTimeout(work, 0);
    });
    if (timer === null) waiting = cancel;
  };
  const drawNow = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    waiting?.();
    waiting = null;
    if (stale) begin();
    goOn(Infinity);
    canvasMayBeDrawn(layer);
  };
  const work = () => {
    timer = null;
    // The next draw asks for it anew; one under way goes on then, the slices' hit graphs drawn so far kept
    // (shapes mounted since would have the whole graph drawn at once here, their slices not cut yet). One held
    // back goes on when the hold ends.
    if (isWaitingForDraw(layer) || heldBack(layer)) return;
    if ((stale && !begin()) || goOn(performance.now() + taskBudget(layer, HIT_SLICE_MS))) canvasMayBeDrawn(layer);
    else schedule();
  };
  const restoreDrawHit = replaceLayerMember(layer, "drawHit", (konvas) => {
    drawHit = konvas;
    return function (this: Konva.Layer, ...args) {
      if (args.length > 0 && args.some((arg) => arg !== undefined)) return konvas.apply(this, args);
      stale = true;
      schedule();
      return this;
    };
  });
  const restoreLookUp = replaceLayerMember(layer, "getIntersection", (konvas) => function (this: Konva.Layer, position) {
    if (!dragEndingOn(layer)) {
      // Nodes shown carried stand where they are shown before the hit graph is drawn from them.
      picturesOf(layer)?.carried?.place();
      drawNow();
    }
    const found = konvas.call(this, position);
    if (found instanceof Konva.Shape ? found.intersects(position) : found !== null) return found;
    // A soft edge's blend of colours named a shape elsewhere, or, rounded once more where the slices' hit
    // graphs were put together, named none where a shape is drawn: a shape the points around name may be
    // drawn here.
    for (const [dx, dy] of AROUND) {
      const near = konvas.call(this, { x: position.x + dx, y: position.y + dy });
      if (near && near !== found && near.intersects(position)) return near;
    }
    return null;
  });
  holds.set(layer, {
    count: 0,
    resume: () => {
      if (stale || drawing !== null) schedule();
    },
  });
  // The canvas counts as drawn only with its hit graph as the last draw left the layer.
  const stopWaiting = drawnOnlyWhen(layer, () => !stale && drawing === null);
  return () => {
    holds.delete(layer);
    stopWaiting();
    drawNow();
    restoreDrawHit();
    restoreLookUp();
  };
}
