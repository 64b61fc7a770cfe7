// When a large design's pictures are drawn anew, and who waits for it. A
// motion (a key held, a drag, a pan) shows the slices moved; REST_MS after
// its last frame, the slices shown moved or as they were are drawn anew, a
// task's budget at a time, and put on screen together. Three kinds of
// waiters are let go, in this order, once the screen shows every slice as it
// stands: those waiting for the motion to rest (the hit graph, let go
// already when the drawing anew begins), those waiting for the pictures at
// rest (React taking over moved records), and those waiting for the canvas
// drawn (whenCanvasDrawn), which holds (holdCanvasDrawn) keep back and which
// wait besides for what the canvas names (drawnOnlyWhen): every record's node
// in place and the hit graph current.
import type Konva from "konva";
import { isWaitingForDraw } from "../../shapes/konvaInternals";
import { allPictures, type Matrix, type Pictures, picturesOf } from "./layerPictures";
import { releaseOnce } from "./releaseOnce";
import { dueNodeCount, dueParts, finishRepaint, newShapesWait, nextRepaint, sameMatrix, shownToAPixel, spareCanvas } from "./slicePictures";

/** How long the slices shown moved wait, after the last such frame, before they are drawn anew. */
const REST_MS = 150;
/** How long one task of drawing slices anew may take (at least one slice is drawn). */
const TASK_BUDGET_MS = 30;
/**
 * How long one task of an open's drawing may take, its pictures and then its hit graph: nothing follows an
 * open that a user waits on meanwhile, and each task ends in a frame of the window.
 */
const OPEN_TASK_BUDGET_MS = 80;

/**
 * How long the first task of an open's drawing anew may take: it runs in the task of the change, so that the
 * frame after it shows the design drawn anew as far as it went.
 */
const OPEN_FIRST_TASK_MS = 50;

/**
 * How much longer the first task of an open's drawing goes on when what is left of it would take at most
 * this long at the pace so far: another task costs a frame more than that, and the frame after the first
 * task shows the whole design.
 */
const OPEN_FINISH_MS = 30;

/** How long one task of drawing the layer may take: `usual`, or longer while an open's change is drawn. */
export function taskBudget(layer: Konva.Layer, usual: number): number {
  return picturesOf(layer)?.opening ? OPEN_TASK_BUDGET_MS : usual;
}

// A hold counted in one of the pictures' counters; `released` runs when it ends, while the layer still draws
// from them.
function countedHold(layer: Konva.Layer | null, counter: "holds" | "newHeld", released: (pictures: Pictures) => void) {
  const pictures = picturesOf(layer);
  if (!pictures) return () => undefined;
  pictures[counter]++;
  return releaseOnce(() => {
    pictures[counter]--;
    if (pictures.live) released(pictures);
  });
}

/** Holds whenCanvasDrawn back until the returned function is called (a layer not drawn from pictures: nothing). */
export function holdCanvasDrawn(layer: Konva.Layer | null): () => void {
  return countedHold(layer, "holds", resolveIfSettled);
}

/**
 * Holds back the painting of shapes just mounted until the returned function
 * is called: while thousands of new shapes mount a slice per frame, their
 * slices are painted once they are all there, a task at a time, not in the
 * frame of each slice, nor joined and painted again as the design grows.
 * The shapes below them show as they were meanwhile.
 */
export function holdNewPictures(layer: Konva.Layer | null): () => void {
  return countedHold(layer, "newHeld", (pictures) => {
    if (pictures.newHeld === 0 && pictures.inexact && pictures.restTimer === null) scheduleRest(pictures, 0);
  });
}

// Whether the screen shows every slice as it stands and no draw or drawing anew is due.
function atRest(pictures: Pictures): boolean {
  return !pictures.inexact && pictures.restTimer === null && !isWaitingForDraw(pictures.layer);
}

/** Runs the waiters whose wait is over. */
export function resolveIfSettled(pictures: Pictures): void {
  if (!atRest(pictures)) return;
  for (const run of pictures.motionWaiters.splice(0)) run();
  for (const run of pictures.restWaiters.splice(0)) run();
  if (pictures.settledWaiters.length === 0 || pictures.holds > 0 || !atRest(pictures)) return;
  if (!pictures.readyChecks.every((ready) => ready())) return;
  for (const resolve of pictures.settledWaiters.splice(0)) resolve();
}

/**
 * Has whenCanvasDrawn also wait until `ready` says the canvas holds what
 * it must beyond its pictures (every record's node in place, the hit graph
 * current); whoever can make it true calls canvasMayBeDrawn when it may
 * have. A layer not drawn from pictures: nothing. Returns the undoing.
 */
export function drawnOnlyWhen(layer: Konva.Layer, ready: () => boolean): () => void {
  const pictures = picturesOf(layer);
  if (!pictures) return () => undefined;
  pictures.readyChecks.push(ready);
  return () => {
    const at = pictures.readyChecks.indexOf(ready);
    if (at >= 0) pictures.readyChecks.splice(at, 1);
    if (pictures.live) resolveIfSettled(pictures);
  };
}

/** Something whenCanvasDrawn waits for may have come (the hit graph drawn): its waiters are let go if so. */
export function canvasMayBeDrawn(layer: Konva.Layer): void {
  const pictures = picturesOf(layer);
  if (!pictures) return;
  // The hit graph drawn over pictures at rest ends an open's drawing.
  if (atRest(pictures)) pictures.opening = false;
  resolveIfSettled(pictures);
}

/**
 * Runs `run` once the layer's pictures are at rest: at once when they are,
 * else once the motion has rested and every slice shown moved is drawn
 * anew. React taking over moved records, which changes nothing on screen,
 * waits so, and does not hold back the frames of a motion or the drawing
 * at rest. Returns what calls it off.
 */
export function whenPicturesAtRest(layer: Konva.Layer, run: () => void): () => void {
  const pictures = picturesOf(layer);
  if (!pictures || atRest(pictures)) {
    run();
    return () => undefined;
  }
  return waitIn(pictures.restWaiters, run);
}

/**
 * Runs `run` once no motion is under way: at once when none is, else once
 * the motion has rested and the slices shown moved start to be drawn anew.
 * The hit graph waits so: the frames of a motion come first, and a pointer
 * after it need not wait for the pictures. While an open's change is drawn,
 * it waits for the pictures at rest: drawn in between, it would be drawn
 * again for the slices the drawing anew joins. Returns what calls it off.
 */
export function whenMotionRests(layer: Konva.Layer, run: () => void): () => void {
  const pictures = picturesOf(layer);
  if (!pictures || atRest(pictures) || (pictures.resting && !pictures.opening && !isWaitingForDraw(layer))) {
    run();
    return () => undefined;
  }
  return waitIn(pictures.opening ? pictures.restWaiters : pictures.motionWaiters, run);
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

// Once the motion rests: the pictures due are drawn anew a task's budget at a time, a picture being drawn over
// as many tasks as it takes while the old one shows.
function drawAnewAtRest(pictures: Pictures, budgetMs = taskBudget(pictures.layer, TASK_BUDGET_MS), finishWithinMs = 0) {
  if (!pictures.live) return;
  // Nodes carried in a motion go where they are shown before anyone waiting for the motion to rest reads them.
  pictures.carried?.place();
  pictures.resting = true;
  for (const run of pictures.motionWaiters.splice(0)) run();
  const { layer } = pictures;
  const view = layer.getAbsoluteTransform().getMatrix().slice();
  const began = performance.now();
  let deadline = began + budgetMs;
  let drawn = 0;
  // Whether the task's time is up. The first time it is, the deadline may move on once, by finishWithinMs,
  // when the nodes left to draw (less those of the picture under way) take no longer at the pace so far.
  const timeIsUp = () => {
    const now = performance.now();
    if (now < deadline) return false;
    if (finishWithinMs > 0) {
      const left = dueNodeCount(pictures, view) - (pictures.repaint?.next ?? 0);
      if ((left * (now - began)) / drawn <= finishWithinMs) deadline = now + finishWithinMs;
      finishWithinMs = 0;
    }
    return now >= deadline;
  };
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
    do {
      job.nodes[job.next++].drawScene(job.canvas);
      drawn++;
    } while (job.next < job.nodes.length && !timeIsUp());
    if (job.next < job.nodes.length) break;
    pictures.repaint = null;
    // New shapes, not shown before, are no stale picture: their pictures go on screen together.
    const stale = job.parts.some((part) => part.picture !== null && !shownToAPixel(pictures, part, view));
    if (finishRepaint(pictures, job)) {
      pictures.unshown = true;
      if (stale) placedStale = true;
    }
    if (timeIsUp()) break;
  }
  // A picture drawn anew for slices shown moved, or joined, is what the screen shows to a device px, and one
  // of new shapes adds to it: it is shown with the next draw, or once every due one is drawn. One for a
  // slice shown as it was before a change is shown at once.
  const more = pictures.repaint !== null || dueParts(pictures, view) !== null;
  if (pictures.unshown && (placedStale || !more)) layer.batchDraw();
  if (more) {
    scheduleRest(pictures, 0);
  } else if (!newShapesWait(pictures)) {
    pictures.inexact = false;
    resolveIfSettled(pictures);
  }
}

/**
 * After a draw of the layer from its pictures, at `view`: a draw that left
 * slices shown moved or as they were has them drawn anew once the motion
 * rests (a slice shown as it was also in the next frame, when `behind`;
 * new shapes left unpainted, `unpainted`, at once, no motion to wait for);
 * one that shows every slice as it stands lets the waiters go.
 */
export function afterDraw(pictures: Pictures, view: Matrix, behind: boolean, unpainted = false): void {
  const { layer } = pictures;
  // A draw that brings no motion (React catching up, a picture drawn anew put in place) does not put off
  // the drawing at rest that is under way.
  const moved = pictures.motions !== pictures.drawnMotions || !sameMatrix(pictures.drawnView, view);
  // New shapes left unpainted wait only for a motion to rest, not for the texts of the last slice fitted.
  const shifted = pictures.moves !== pictures.drawnMoves || !sameMatrix(pictures.drawnView, view);
  pictures.drawnMotions = pictures.motions;
  pictures.drawnMoves = pictures.moves;
  pictures.drawnView = view;
  if (behind) requestAnimationFrame(() => layer.batchDraw());
  // An open's drawing anew, begun or due, goes on as it is.
  const openDue = pictures.opening && pictures.restTimer !== null;
  if (!pictures.inexact) queueMicrotask(() => resolveIfSettled(pictures));
  else if ((moved && !openDue) || pictures.restTimer === null) {
    pictures.resting = false;
    scheduleRest(pictures, pictures.noSequel || (unpainted && !shifted) ? 0 : REST_MS);
  }
  if (moved) {
    // A motion after the draw that showed an open's change is a sequel: what it changes is drawn as usual.
    if (!pictures.noSequel) pictures.opening = false;
    pictures.noSequel = false;
  }
}


/**
 * The nodes just moved are drawn anew at once, in this task, without
 * waiting for a draw or for the motion to rest: the change has no sequel
 * to wait for (an open), unlike a key held or a drag. The task finishes the
 * drawing when little is left of it (OPEN_FINISH_MS). What is left of its
 * pictures, and then its hit graph, are drawn in longer tasks (see
 * taskBudget).
 */
export function drawAnewWithoutRest(layer: Konva.Layer): void {
  const pictures = picturesOf(layer);
  if (!pictures) return;
  pictures.noSequel = true;
  pictures.opening = true;
  if (pictures.restTimer !== null) clearTimeout(pictures.restTimer);
  pictures.restTimer = null;
  drawAnewAtRest(pictures, OPEN_FIRST_TASK_MS, OPEN_FINISH_MS);
}


/**
 * Resolves once the canvas shows every shape node as it stands: no draw is
 * waiting and no slice is shown moved or as it was before a change, no
 * hold is on, and what the canvas has it wait for holds (drawnOnlyWhen).
 */
export function whenCanvasDrawn(): Promise<void> {
  return Promise.all(
    allPictures().map(
      (pictures) =>
        new Promise<void>((resolve) => {
          pictures.settledWaiters.push(resolve);
          requestAnimationFrame(() => resolveIfSettled(pictures));
        }),
    ),
  ).then(() => undefined);
}
