// The slices' pictures of a large design: the layer's shape nodes, in
// stacking order, cut into slices of consecutive nodes (see slicePlan), each
// drawn onto a canvas of its own and shown moved or mapped while its nodes
// or the view move. A change heard of a node marks its slice; a draw of the
// layer replans the slices and paints those due, as far as its budget goes.
// When the pictures due are drawn anew is picturesAtRest's concern.
import Konva from "konva";
import { canvasElement, nativeContext, SceneCanvas } from "../../shapes/konvaInternals";
import { isShapeNode } from "../../shapes/shapeNode";
import type { Matrix, Pictures, Repaint, Slice } from "./layerPictures";
import { planSlices, runsOfEqualShift, sameShift, sliceSizeFor, type Shift } from "./slicePlan";

/** The most pictures kept: each is a canvas the size of the stage. */
const MAX_SLICES = 24;
/** How long a frame may spend drawing changed slices again before it shows the rest as they were. */
const FRAME_BUDGET_MS = 35;

const ZERO: Shift = { x: 0, y: 0 };

// The direct child of the layer that holds the node, or null.
function topNodeOf(pictures: Pictures, node: Konva.Node): Konva.Node | null {
  let top: Konva.Node = node;
  while (top.parent && top.parent !== pictures.layer) top = top.parent;
  return top.parent === pictures.layer ? top : null;
}

/** A node changed beyond moving: its slice is drawn again. */
export function noteChange(pictures: Pictures, node: Konva.Node): void {
  const top = topNodeOf(pictures, node);
  const slice = top && pictures.sliceOf.get(top);
  if (!slice) return;
  pictures.motions++;
  slice.changed = true;
  slice.hitView = null;
  slice.generation++;
}

/** A direct child of the layer moved by (dx, dy): its slice is shown moved until drawn anew. */
export function noteShift(pictures: Pictures, node: Konva.Node, dx: number, dy: number): void {
  if (dx === 0 && dy === 0) return;
  pictures.motions++;
  pictures.moves++;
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

/** Whether `now` is an array of the same items as `before`. */
export function sameItems(before: unknown[], now: unknown): boolean {
  return Array.isArray(now) && now.length === before.length && now.every((item, i) => item === before[i]);
}

/** Whether two transforms are the same. */
export function sameMatrix(a: Matrix | null, b: Matrix): boolean {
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

// Slices of nodes no picture held before (shapes just mounted), until their first picture.
const unseen = new WeakSet<Slice>();

// Whether the slice holds shapes just mounted whose painting is held back (see holdNewPictures).
function waitsForItsShapes(pictures: Pictures, slice: Slice): boolean {
  return pictures.newHeld > 0 && !slice.picture && unseen.has(slice);
}

/** Whether some slice waits unpainted, its shapes just mounted, until the painting of new shapes is let go. */
export function newShapesWait(pictures: Pictures): boolean {
  return pictures.newHeld > 0 && pictures.slices.some((slice) => !slice.picture && unseen.has(slice));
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

/** Keeps a canvas no longer used for a next picture; canvases are large, a few spares do for one frame. */
export function spareCanvas(pictures: Pictures, canvas: SceneCanvas): void {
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

// How far the screen shows a node from where its slice's picture has it: its moves since, and the offset it
// is carried by.
function shiftOf(pictures: Pictures, node: Konva.Node): Shift {
  const shift = pictures.shifts.get(node) ?? ZERO;
  const carried = pictures.carried;
  if (!carried || !carried.nodes.has(node)) return shift;
  return { x: shift.x + carried.x, y: shift.y + carried.y };
}

// The common shift of the slice's nodes since its picture, or null when they moved apart.
function sliceShift(pictures: Pictures, slice: Slice): Shift | null {
  const first = shiftOf(pictures, slice.nodes[0]);
  for (const node of slice.nodes) {
    if (!sameShift(shiftOf(pictures, node), first)) return null;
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
    if (Array.isArray(item) && !item.some((node) => pictures.sliceOf.has(node))) unseen.add(slice);
    // Nodes that moved apart since the picture: the runs of one offset become slices of their own.
    let parts = [slice];
    if (slice.picture && !slice.changed && sliceShift(pictures, slice) === null) {
      const runs = runsOfEqualShift(slice.nodes, (node) => shiftOf(pictures, node));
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

// Whether a slice's picture is not the slice as it stands at the view, its nodes' common shift known.
function isDueAt(slice: Slice, view: Matrix, shift: Shift | null): boolean {
  return !slice.picture || slice.changed || !sameMatrix(slice.view, view) || shift === null || !sameShift(shift, ZERO);
}

// Whether a slice's picture is not the slice as it stands at the view.
function isDue(pictures: Pictures, slice: Slice, view: Matrix): boolean {
  if (!slice.picture || slice.changed || !sameMatrix(slice.view, view)) return true;
  return isDueAt(slice, view, sliceShift(pictures, slice));
}

// Whether two neighbouring slices are drawn anew as one (see dueParts).
function joinable(pictures: Pictures, a: Slice, b: Slice, size: number, view: Matrix): boolean {
  const smaller = Math.min(a.nodes.length, b.nodes.length);
  if (a.nodes.length + b.nodes.length > size || smaller >= size / 2) return false;
  return smaller < size / 4 || isDue(pictures, a, view) || isDue(pictures, b, view);
}

// The slices whose picture is next to draw anew at rest: two neighbouring ones to join, so that a design cut up
// by many moves goes back to few pictures, or one shown moved or as it was; null when none is due. Two slices
// are joined when they fit in one and one of them is under half a slice, and, both shown as they stand, under
// a quarter: as a design grows by thousands of shapes (a paste), its slices come to fit two in one, and
// drawing them all anew would cost as much as the new shapes. While the painting of new shapes is held back,
// none are joined.
export function dueParts(pictures: Pictures, view: Matrix): Slice[] | null {
  const { slices } = pictures;
  const size = sliceSizeFor(pictures.sliceOf.size);
  for (let i = 0; i < slices.length; i++) {
    if (waitsForItsShapes(pictures, slices[i])) continue;
    const next = slices[i + 1];
    if (next !== undefined && pictures.newHeld === 0 && joinable(pictures, slices[i], next, size, view)) return [slices[i], next];
    if (isDue(pictures, slices[i], view)) return [slices[i]];
  }
  return null;
}

/** How many nodes the pictures due at rest hold: those dueParts hands out, one after another. */
export function dueNodeCount(pictures: Pictures, view: Matrix): number {
  const { slices } = pictures;
  const size = sliceSizeFor(pictures.sliceOf.size);
  let count = 0;
  for (let i = 0; i < slices.length; i++) {
    const next = slices[i + 1];
    if (next !== undefined && slices[i].nodes.length + next.nodes.length <= size) {
      count += slices[i].nodes.length + next.nodes.length;
      i++;
    } else if (isDue(pictures, slices[i], view)) count += slices[i].nodes.length;
  }
  return count;
}

/** The picture to draw anew next, begun on a cleared canvas; null when none is due. */
export function nextRepaint(pictures: Pictures, view: Matrix): Repaint | null {
  const parts = dueParts(pictures, view);
  if (!parts) return null;
  const canvas = takeCanvas(pictures, pictures.layer.getCanvas());
  canvas.getContext().clear();
  return { parts, nodes: parts.flatMap((part) => part.nodes), canvas, next: 0, view, generations: parts.map((part) => part.generation) };
}

// Puts a finished picture in place; false when its slices changed or went meanwhile.
export function finishRepaint(pictures: Pictures, job: Repaint): boolean {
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
export function shownToAPixel(pictures: Pictures, slice: Slice, view: Matrix): boolean {
  if (!slice.picture || slice.changed) return false;
  const shift = sliceShift(pictures, slice);
  return shift !== null && movesOnlyMap(pictureMap(pictures, slice, view, shift));
}

/**
 * Draws the layer on screen: its furniture live, its runs of shape nodes
 * from the slices' pictures, those due drawn again as far as the frame's
 * budget goes. Shapes just mounted beyond the budget are not shown yet: the
 * drawing at rest paints them, a task at a time, while the next slices
 * mount. Returns the view drawn at, whether a slice was shown as it was
 * before a change (the next frame draws it) and whether such new shapes
 * wait.
 */
export function drawFromPictures(
  pictures: Pictures,
  children: readonly Konva.Node[],
  shapeCount: number,
): { view: Matrix; behind: boolean; unpainted: boolean } {
  const { layer } = pictures;
  const canvas = layer.getCanvas();
  layer.fire("beforeDraw", { node: layer });
  if (layer.clearBeforeDraw()) canvas.getContext().clear();
  const view = layer.getAbsoluteTransform().getMatrix().slice();
  const deadline = performance.now() + FRAME_BUDGET_MS;
  let inexact = false;
  let behind = false;
  let unpainted = false;
  for (const item of replan(pictures, children, shapeCount)) {
    if (item instanceof Konva.Node) {
      item.drawScene(canvas);
      continue;
    }
    const slice = item;
    // One walk of the slice's nodes for their shift, which a paint resets.
    let shift = slice.changed ? null : sliceShift(pictures, slice);
    if (!slice.picture && unseen.has(slice) && (pictures.newHeld > 0 || performance.now() >= deadline)) {
      inexact = true;
      unpainted = true;
      continue;
    }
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
  pictures.inexact = inexact;
  return { view, behind, unpainted };
}

/** Lets every picture go (the layer draws its nodes as Konva does); nodes carried are put where they are shown. */
export function dropPictures(pictures: Pictures): void {
  pictures.carried?.place();
  pictures.repaint = null;
  for (const slice of pictures.slices) release(pictures, slice);
  pictures.slices = [];
  pictures.sliceOf.clear();
  pictures.shifts.clear();
  pictures.spare.length = 0;
  pictures.inexact = false;
}

