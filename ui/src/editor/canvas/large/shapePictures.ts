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
import Konva from "konva";
import { HitCanvas, SceneCanvas } from "konva/lib/Canvas";
import { canvasElement, isWaitingForDraw, nativeContext, watchNodeChanges } from "../../shapes/konvaInternals";
import { isShapeNode } from "../../shapes/shapeNode";
import { planSlices, runsOfEqualShift, sameShift, sliceSizeFor, type Shift } from "./slicePlan";

/** From this many shape nodes on, the layer draws them from pictures. */
export const PICTURES_FROM = 400;
/** The most pictures kept: each is a canvas the size of the stage. */
const MAX_SLICES = 24;
/** How long a frame may spend drawing changed slices again before it shows the rest as they were. */
const FRAME_BUDGET_MS = 35;
/** How long the slices shown moved wait, after the last such frame, before they are drawn anew. */
const REST_MS = 150;
/** How long one task of drawing slices anew may take (at least one slice is drawn). */
const TASK_BUDGET_MS = 30;

type Matrix = number[];

interface Slice {
  nodes: Konva.Node[];
  picture: SceneCanvas | null;
  /** The layer's transform the picture was drawn at. */
  view: Matrix | null;
  /** A node of the slice changed, beyond moving, since the picture was drawn. */
  changed: boolean;
  /** The slice's hit graph (what a pointer is matched against), and the view it was drawn at while it holds. */
  hit: HitCanvas | null;
  hitView: Matrix | null;
  /** Counts the changes and moves of the slice's nodes, for a picture drawn over several tasks. */
  generation: number;
}

// A slice's picture drawn anew over several tasks, or two neighbouring slices' joined: the old pictures show
// until it is done, and it is dropped when a node of them changed or moved meanwhile.
interface Repaint {
  parts: Slice[];
  nodes: Konva.Node[];
  canvas: SceneCanvas;
  next: number;
  view: Matrix;
  generations: number[];
}

interface Pictures {
  layer: Konva.Layer;
  slices: Slice[];
  sliceOf: Map<Konva.Node, Slice>;
  /** How far each node moved since its slice's picture was drawn, in label px. */
  shifts: Map<Konva.Node, Shift>;
  spare: SceneCanvas[];
  restTimer: ReturnType<typeof setTimeout> | null;
  repaint: Repaint | null;
  /** Whether the screen shows a slice moved, mapped or as it was before a change. */
  inexact: boolean;
  /** Whether a picture drawn anew at rest waits for the next draw to be shown. */
  unshown: boolean;
  /** Counts the changes and moves of nodes heard, and what it and the view were at the last draw. */
  motions: number;
  drawnMotions: number;
  drawnView: Matrix | null;
  settledWaiters: (() => void)[];
  /** Work put off until the pictures are at rest, and until the motion has rested (see whenMotionRests). */
  restWaiters: (() => void)[];
  motionWaiters: (() => void)[];
  /** Whether the pictures shown moved are being drawn anew, the motion having rested. */
  resting: boolean;
  /** Whether the next draw that shows slices moved starts drawing them anew at once (see drawAnewWithoutRest). */
  noSequel: boolean;
}

let active: Pictures | null = null;
// Counts the changes of nodes heard, for the hit graph to tell whether anything changed since it was drawn.
let changeCount = 0;
let unwatched = 0;

const ZERO: Shift = { x: 0, y: 0 };

// The direct child of the layer that holds the node, or null.
function topNodeOf(pictures: Pictures, node: Konva.Node): Konva.Node | null {
  let top: Konva.Node = node;
  while (top.parent && top.parent !== pictures.layer) top = top.parent;
  return top.parent === pictures.layer ? top : null;
}

function noteChange(pictures: Pictures, node: Konva.Node) {
  const top = topNodeOf(pictures, node);
  const slice = top && pictures.sliceOf.get(top);
  if (!slice) return;
  pictures.motions++;
  slice.changed = true;
  slice.hitView = null;
  slice.generation++;
}

function noteShift(pictures: Pictures, node: Konva.Node, dx: number, dy: number) {
  if (dx === 0 && dy === 0) return;
  pictures.motions++;
  const slice = pictures.sliceOf.get(node);
  if (slice) {
    slice.hitView = null;
    slice.generation++;
  }
  const shift = pictures.shifts.get(node);
  if (shift) {
    shift.x += dx;
    shift.y += dy;
  } else {
    pictures.shifts.set(node, { x: dx, y: dy });
  }
}

/** A node was moved by (dx, dy) without its setters (a quiet move): the pictures hear of it. */
export function notePlaced(node: Konva.Node, dx: number, dy: number): void {
  changeCount++;
  if (!active || node.parent !== active.layer) return;
  noteShift(active, node, dx, dy);
}

function sameItems(before: unknown[], now: unknown): boolean {
  return Array.isArray(now) && now.length === before.length && now.every((item, i) => item === before[i]);
}

function sameMatrix(a: Matrix | null, b: Matrix): boolean {
  return a !== null && a.every((value, i) => value === b[i]);
}

function pictureFits(picture: SceneCanvas, canvas: SceneCanvas): boolean {
  return picture.width === canvas.width && picture.height === canvas.height && picture.pixelRatio === canvas.pixelRatio;
}

function takeCanvas(pictures: Pictures, canvas: SceneCanvas): SceneCanvas {
  let spare = pictures.spare.pop();
  while (spare && !pictureFits(spare, canvas)) spare = pictures.spare.pop();
  return (
    spare ??
    new SceneCanvas({
      width: canvas.width / canvas.pixelRatio,
      height: canvas.height / canvas.pixelRatio,
      pixelRatio: canvas.pixelRatio,
    })
  );
}

const newSlice = (nodes: Konva.Node[]): Slice => ({
  nodes,
  picture: null,
  view: null,
  changed: true,
  hit: null,
  hitView: null,
  generation: 0,
});

// Canvases are large: a few spares are enough for the slices of one frame.
function spareCanvas(pictures: Pictures, canvas: SceneCanvas) {
  if (pictures.spare.length < 4) pictures.spare.push(canvas);
}

function release(pictures: Pictures, slice: Slice) {
  if (slice.picture) spareCanvas(pictures, slice.picture);
  slice.picture = null;
  slice.hit = null;
  slice.hitView = null;
}

// Draws the slice's nodes onto its picture as the layer would draw them now.
function paint(pictures: Pictures, slice: Slice, view: Matrix) {
  const canvas = pictures.layer.getCanvas();
  if (slice.picture && !pictureFits(slice.picture, canvas)) release(pictures, slice);
  slice.picture ??= takeCanvas(pictures, canvas);
  const picture = slice.picture;
  picture.getContext().clear();
  for (const node of slice.nodes) {
    node.drawScene(picture);
    pictures.shifts.delete(node);
  }
  slice.view = view.slice();
  slice.changed = false;
}

// The common shift of the slice's nodes since its picture, or null when they moved apart.
function sliceShift(pictures: Pictures, slice: Slice): Shift | null {
  const first = pictures.shifts.get(slice.nodes[0]) ?? ZERO;
  for (const node of slice.nodes) {
    const shift = pictures.shifts.get(node) ?? ZERO;
    if (!sameShift(shift, first)) return null;
  }
  return first;
}

// How the picture's device px map onto the layer's canvas: drawn at `slice.view`, shown at `view` with the
// nodes moved by `shift`.
function pictureMap(pictures: Pictures, slice: Slice, view: Matrix, shift: Shift): Matrix {
  const ratio = pictures.layer.getCanvas().pixelRatio;
  return new Konva.Transform([ratio, 0, 0, ratio, 0, 0])
    .multiply(new Konva.Transform(view))
    .translate(shift.x, shift.y)
    .multiply(new Konva.Transform(slice.view ?? view).invert())
    .scale(1 / ratio, 1 / ratio)
    .getMatrix();
}

// Whether the map only moves the picture, so that it is shown without resampling (to the nearest device px).
function movesOnlyMap(map: Matrix): boolean {
  return Math.abs(map[0] - 1) < 1e-9 && Math.abs(map[3] - 1) < 1e-9 && Math.abs(map[1]) < 1e-9 && Math.abs(map[2]) < 1e-9;
}

// Puts the picture on the layer's canvas. A moved picture goes to the nearest whole device px: resampling a
// picture the size of the stage costs more than drawing its shapes. A zoomed one is scaled without smoothing.
function show(pictures: Pictures, slice: Slice, view: Matrix, shift: Shift) {
  const picture = slice.picture;
  if (!picture || !slice.view) return;
  const context = nativeContext(pictures.layer.getCanvas().getContext());
  const map = pictureMap(pictures, slice, view, shift);
  context.save();
  if (movesOnlyMap(map)) {
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.drawImage(canvasElement(picture), Math.round(map[4]), Math.round(map[5]));
  } else {
    context.imageSmoothingEnabled = false;
    context.setTransform(map[0], map[1], map[2], map[3], map[4], map[5]);
    context.drawImage(canvasElement(picture), 0, 0);
  }
  context.restore();
}

// The slices of the layer's shape nodes now, keeping those whose nodes are as they were.
function replan(pictures: Pictures, children: readonly Konva.Node[], shapeCount: number): (Konva.Node | Slice)[] {
  const plan = planSlices(children, isShapeNode, pictures.sliceOf, sliceSizeFor(shapeCount));
  const slices: Slice[] = [];
  const order: (Konva.Node | Slice)[] = [];
  for (const item of plan) {
    if (item instanceof Konva.Node) {
      order.push(item);
      continue;
    }
    const slice: Slice = Array.isArray(item) ? newSlice(item) : item;
    // Nodes that moved apart since the picture: the runs of one offset become slices of their own.
    let parts = [slice];
    if (slice.picture && !slice.changed && sliceShift(pictures, slice) === null) {
      const runs = runsOfEqualShift(slice.nodes, (node) => pictures.shifts.get(node) ?? ZERO);
      if (Math.max(pictures.slices.length, slices.length) + runs.length <= MAX_SLICES) {
        parts = runs.map(newSlice);
      } else {
        slice.changed = true;
      }
    }
    for (const part of parts) {
      slices.push(part);
      order.push(part);
    }
  }
  const kept = new Set(slices);
  for (const old of pictures.slices) if (!kept.has(old)) release(pictures, old);
  if (slices.length !== pictures.slices.length || slices.some((slice, i) => slice !== pictures.slices[i])) {
    pictures.sliceOf.clear();
    for (const slice of slices) for (const node of slice.nodes) pictures.sliceOf.set(node, slice);
    // Nodes taken off the canvas are forgotten.
    for (const node of pictures.shifts.keys()) if (!pictures.sliceOf.has(node)) pictures.shifts.delete(node);
  }
  pictures.slices = slices;
  return order;
}

// Work under way elsewhere that changes what the canvas shows (React taking over records whose nodes were
// placed already): the canvas counts as drawn only once it is done.
let holds = 0;

/** Holds whenCanvasDrawn back until the returned function is called. */
export function holdCanvasDrawn(): () => void {
  holds++;
  let released = false;
  return () => {
    if (released) return;
    released = true;
    holds--;
    if (active) resolveIfSettled(active);
  };
}

// Whether the screen shows every slice as it stands and no draw or drawing anew is due.
function atRest(pictures: Pictures): boolean {
  return !pictures.inexact && pictures.restTimer === null && !isWaitingForDraw(pictures.layer);
}

function resolveIfSettled(pictures: Pictures) {
  if (!atRest(pictures)) return;
  for (const run of pictures.motionWaiters.splice(0)) run();
  for (const run of pictures.restWaiters.splice(0)) run();
  if (holds > 0 || !atRest(pictures)) return;
  for (const resolve of pictures.settledWaiters.splice(0)) resolve();
}

/**
 * Runs `run` once the layer's pictures are at rest: at once when they are,
 * else once the motion has rested and every slice shown moved is drawn
 * anew. React taking over moved records, which changes nothing on screen,
 * waits so, and does not hold back the frames of a motion or the drawing
 * at rest. Returns what calls it off.
 */
export function whenPicturesAtRest(layer: Konva.Layer, run: () => void): () => void {
  const pictures = active;
  if (!pictures || pictures.layer !== layer || atRest(pictures)) {
    run();
    return () => undefined;
  }
  return waitIn(pictures.restWaiters, run);
}

/**
 * Runs `run` once no motion is under way: at once when none is, else once
 * the motion has rested and the slices shown moved start to be drawn anew.
 * The hit graph waits so: the frames of a motion come first, and a pointer
 * after it need not wait for the pictures. Returns what calls it off.
 */
export function whenMotionRests(layer: Konva.Layer, run: () => void): () => void {
  const pictures = active;
  if (!pictures || pictures.layer !== layer || atRest(pictures) || (pictures.resting && !isWaitingForDraw(layer))) {
    run();
    return () => undefined;
  }
  return waitIn(pictures.motionWaiters, run);
}

function waitIn(waiters: (() => void)[], run: () => void): () => void {
  waiters.push(run);
  return () => {
    const at = waiters.indexOf(run);
    if (at >= 0) waiters.splice(at, 1);
  };
}

function scheduleRest(pictures: Pictures, delay: number) {
  if (pictures.restTimer !== null) clearTimeout(pictures.restTimer);
  pictures.restTimer = setTimeout(() => {
    pictures.restTimer = null;
    drawAnewAtRest(pictures);
  }, delay);
}

// Whether a slice's picture is not the slice as it stands at the view, its nodes' common shift known.
function isDueAt(slice: Slice, view: Matrix, shift: Shift | null): boolean {
  return !slice.picture || slice.changed || !sameMatrix(slice.view, view) || shift === null || !sameShift(shift, ZERO);
}

// Whether a slice's picture is not the slice as it stands at the view.
function isDue(pictures: Pictures, slice: Slice, view: Matrix): boolean {
  if (!slice.picture || slice.changed || !sameMatrix(slice.view, view)) return true;
  return isDueAt(slice, view, sliceShift(pictures, slice));
}

// The slices whose picture is next to draw anew at rest: two neighbouring small ones to join, so that a design
// cut up by many moves goes back to few pictures, or one shown moved or as it was; null when none is due.
function dueParts(pictures: Pictures, view: Matrix): Slice[] | null {
  const { slices } = pictures;
  const size = sliceSizeFor(pictures.sliceOf.size);
  for (let i = 0; i < slices.length; i++) {
    const next = slices[i + 1];
    if (next !== undefined && slices[i].nodes.length + next.nodes.length <= size) return [slices[i], next];
    if (isDue(pictures, slices[i], view)) return [slices[i]];
  }
  return null;
}

function nextRepaint(pictures: Pictures, view: Matrix): Repaint | null {
  const parts = dueParts(pictures, view);
  if (!parts) return null;
  const canvas = takeCanvas(pictures, pictures.layer.getCanvas());
  canvas.getContext().clear();
  return { parts, nodes: parts.flatMap((part) => part.nodes), canvas, next: 0, view, generations: parts.map((part) => part.generation) };
}

// Puts a finished picture in place; false when its slices changed or went meanwhile.
function finishRepaint(pictures: Pictures, job: Repaint): boolean {
  const at = pictures.slices.indexOf(job.parts[0]);
  const current =
    at >= 0 &&
    job.parts.every((part, i) => pictures.slices[at + i] === part && part.generation === job.generations[i]) &&
    pictureFits(job.canvas, pictures.layer.getCanvas());
  if (!current) {
    spareCanvas(pictures, job.canvas);
    return false;
  }
  const slice = job.parts.length === 1 ? job.parts[0] : newSlice(job.nodes);
  for (const part of job.parts) release(pictures, part);
  slice.picture = job.canvas;
  slice.view = job.view;
  slice.changed = false;
  for (const node of job.nodes) pictures.shifts.delete(node);
  if (job.parts.length > 1) {
    pictures.slices.splice(at, job.parts.length, slice);
    for (const node of slice.nodes) pictures.sliceOf.set(node, slice);
  }
  return true;
}

// Whether the screen shows the slice as it stands to a device px: its picture moved, without a zoom.
function shownToAPixel(pictures: Pictures, slice: Slice, view: Matrix): boolean {
  if (!slice.picture || slice.changed) return false;
  const shift = sliceShift(pictures, slice);
  return shift !== null && movesOnlyMap(pictureMap(pictures, slice, view, shift));
}

// Once the motion rests: the pictures due are drawn anew a task's budget at a time, a picture being drawn over
// as many tasks as it takes while the old one shows.
function drawAnewAtRest(pictures: Pictures) {
  if (active !== pictures) return;
  pictures.resting = true;
  for (const run of pictures.motionWaiters.splice(0)) run();
  const { layer } = pictures;
  const view = layer.getAbsoluteTransform().getMatrix().slice();
  const deadline = performance.now() + TASK_BUDGET_MS;
  let placedStale = false;
  for (;;) {
    let job = pictures.repaint;
    if (job && !sameMatrix(job.view, view)) {
      spareCanvas(pictures, job.canvas);
      job = null;
    }
    job ??= nextRepaint(pictures, view);
    pictures.repaint = job;
    if (!job) break;
    do job.nodes[job.next++].drawScene(job.canvas);
    while (job.next < job.nodes.length && performance.now() < deadline);
    if (job.next < job.nodes.length) break;
    pictures.repaint = null;
    const stale = job.parts.some((part) => !shownToAPixel(pictures, part, view));
    if (finishRepaint(pictures, job)) {
      pictures.unshown = true;
      if (stale) placedStale = true;
    }
    if (performance.now() >= deadline) break;
  }
  // A picture drawn anew for slices shown moved, or joined, is what the screen shows to a device px: it is
  // shown with the next draw, or once every due one is drawn. One for a slice shown as it was before a
  // change is shown at once.
  const more = pictures.repaint !== null || dueParts(pictures, view) !== null;
  if (pictures.unshown && (placedStale || !more)) layer.batchDraw();
  if (more) {
    scheduleRest(pictures, 0);
  } else {
    pictures.inexact = false;
    resolveIfSettled(pictures);
  }
}

function drawOnScreen(pictures: Pictures, children: readonly Konva.Node[], shapeCount: number) {
  const { layer } = pictures;
  const canvas = layer.getCanvas();
  layer.fire("beforeDraw", { node: layer });
  if (layer.clearBeforeDraw()) canvas.getContext().clear();
  const view = layer.getAbsoluteTransform().getMatrix().slice();
  const deadline = performance.now() + FRAME_BUDGET_MS;
  let inexact = false;
  let behind = false;
  for (const item of replan(pictures, children, shapeCount)) {
    if (item instanceof Konva.Node) {
      item.drawScene(canvas);
      continue;
    }
    const slice = item;
    // One walk of the slice's nodes for their shift, which a paint resets.
    let shift = slice.changed ? null : sliceShift(pictures, slice);
    if (isDueAt(slice, view, shift)) {
      const moved = shift !== null && movesOnlyMap(pictureMap(pictures, slice, view, shift));
      if (!slice.picture || (!moved && performance.now() < deadline)) {
        paint(pictures, slice, view);
        shift = ZERO;
      } else {
        // Shown moved, or as it was: drawn anew later.
        inexact = true;
        if (!moved) behind = true;
      }
    }
    show(pictures, slice, view, shift ?? ZERO);
  }
  layer.fire("draw", { node: layer });
  pictures.unshown = false;
  // A draw that brings no motion (React catching up, a picture drawn anew put in place) does not put off
  // the drawing at rest that is under way.
  const moved = pictures.motions !== pictures.drawnMotions || !sameMatrix(pictures.drawnView, view);
  pictures.drawnMotions = pictures.motions;
  pictures.drawnView = view;
  pictures.inexact = inexact;
  if (behind) requestAnimationFrame(() => layer.batchDraw());
  if (!inexact) queueMicrotask(() => resolveIfSettled(pictures));
  else if (moved || pictures.restTimer === null) {
    pictures.resting = false;
    scheduleRest(pictures, pictures.noSequel ? 0 : REST_MS);
  }
  if (moved) pictures.noSequel = false;
}

/**
 * The nodes just moved are drawn anew right after the next draw, without
 * waiting for the motion to rest: the change has no sequel to wait for
 * (an open), unlike a key held or a drag.
 */
export function drawAnewWithoutRest(layer: Konva.Layer): void {
  if (active && active.layer === layer) active.noSequel = true;
}

function dropPictures(pictures: Pictures) {
  pictures.repaint = null;
  for (const slice of pictures.slices) release(pictures, slice);
  pictures.slices = [];
  pictures.sliceOf.clear();
  pictures.shifts.clear();
  pictures.spare.length = 0;
  pictures.inexact = false;
}

/** Makes the layer draw its shape nodes from pictures while it holds many; returns what undoes it. */
export function drawShapesFromPictures(layer: Konva.Layer): () => void {
  const pictures: Pictures = {
    layer,
    slices: [],
    sliceOf: new Map(),
    shifts: new Map(),
    spare: [],
    restTimer: null,
    repaint: null,
    inexact: false,
    unshown: false,
    motions: 0,
    drawnMotions: 0,
    drawnView: null,
    settledWaiters: [],
    restWaiters: [],
    motionWaiters: [],
    resting: false,
    noSequel: false,
  };
  active = pictures;
  const drawScene = layer.drawScene;
  const stopWatching = watchNodeChanges({
    attrChanged: (node, key, before) => {
      // Renderers hand over a new array of the same points at every commit of their record.
      if (Array.isArray(before) && sameItems(before, node.getAttr(key))) return;
      changeCount++;
      if (active !== pictures) return;
      if (node.parent === layer && (key === "x" || key === "y") && typeof before === "number") {
        const now = node.getAttr(key) as number;
        if (key === "x") noteShift(pictures, node, now - before, 0);
        else noteShift(pictures, node, 0, now - before);
        return;
      }
      noteChange(pictures, node);
    },
    drawRequested: (node) => {
      changeCount++;
      if (active === pictures) noteChange(pictures, node);
    },
  });
  layer.drawScene = function (this: Konva.Layer, ...args: Parameters<Konva.Layer["drawScene"]>) {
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
    drawOnScreen(pictures, children, shapeCount);
    return this;
  };
  return () => {
    layer.drawScene = drawScene;
    stopWatching();
    if (pictures.restTimer !== null) clearTimeout(pictures.restTimer);
    dropPictures(pictures);
    if (active === pictures) active = null;
    for (const run of pictures.motionWaiters.splice(0)) run();
    for (const run of pictures.restWaiters.splice(0)) run();
    for (const resolve of pictures.settledWaiters.splice(0)) resolve();
  };
}

// The hit graph from pictures: the slices' hit graphs are kept like their pictures, drawn anew only when a
// node of theirs changed or moved, or the view moved, and put together with the furniture's drawn live.

/** What a large design's hit graph is put together from: the layer's children, each run of shapes as slices. */
export type HitPlan = (Konva.Node | Slice)[];

/**
 * The plan of the layer's hit graph from the slices of its last draw, or
 * null when the layer draws its hit graph as Konva does: a small design, or
 * children that changed since the slices were cut.
 */
export function hitPlan(layer: Konva.Layer): HitPlan | null {
  const pictures = active;
  if (!pictures || pictures.layer !== layer || pictures.slices.length === 0) return null;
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
 * draw the same hit graph. A layer whose changes are not heard never gives
 * the same stamp twice.
 */
export function layerChangeStamp(layer: Konva.Layer): string {
  if (!active || active.layer !== layer) return `unwatched ${++unwatched}`;
  return `${changeCount} ${layer.getChildren().length} ${layer.getAbsoluteTransform().getMatrix().join(" ")}`;
}

/**
 * Resolves once the canvas shows every shape node as it stands: no draw is
 * waiting and no slice is shown moved or as it was before a change.
 */
export function whenCanvasDrawn(): Promise<void> {
  const pictures = active;
  if (!pictures) return Promise.resolve();
  return new Promise((resolve) => {
    pictures.settledWaiters.push(resolve);
    requestAnimationFrame(() => resolveIfSettled(pictures));
  });
}
