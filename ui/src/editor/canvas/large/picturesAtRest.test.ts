// @vitest-environment jsdom
import Konva from "konva";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { endPictures, startPictures, type Pictures } from "./layerPictures";
import {
  afterDraw,
  drawAnewWithoutRest,
  holdCanvasDrawn,
  taskBudget,
  whenCanvasDrawn,
  whenMotionRests,
  whenPicturesAtRest,
} from "./picturesAtRest";

// A layer as far as the drawing at rest goes (a real one needs a display): its view, whether a draw of it is
// asked for, and the draws asked for. It holds no slices, so drawing anew at rest has nothing to draw.
function layerStandIn() {
  const draws: number[] = [];
  const layer = Object.assign(new Konva.Group(), {
    _waitingForDraw: false,
    batchDraw: () => draws.push(performance.now()),
  }) as unknown as Konva.Layer & { _waitingForDraw: boolean };
  return { layer, draws };
}

// A draw of the layer from its pictures: `moved` when a motion came since the last draw; `exact` when every
// slice it showed stood as it is (none shown moved or as it was).
function drawn(pictures: Pictures, { moved = true, exact = false } = {}) {
  if (moved) pictures.motions++;
  pictures.inexact = !exact;
  afterDraw(pictures, pictures.layer.getAbsoluteTransform().getMatrix().slice(), false);
}

describe("the drawing at rest", () => {
  let pictures: Pictures;
  let layer: Konva.Layer & { _waitingForDraw: boolean };
  const order: string[] = [];
  const waitAll = () => {
    whenMotionRests(layer, () => order.push("motion rested"));
    whenPicturesAtRest(layer, () => order.push("pictures at rest"));
    void whenCanvasDrawn().then(() => order.push("canvas drawn"));
  };

  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame", "performance"] });
    ({ layer } = layerStandIn());
    pictures = startPictures(layer);
    order.length = 0;
  });
  afterEach(() => {
    endPictures(pictures);
    vi.useRealTimers();
  });

  it("begins 150 ms after the last frame of a motion and lets the motion's, the rest's and the canvas's waiters go in turn", async () => {
    drawn(pictures);
    waitAll();
    await vi.advanceTimersByTimeAsync(100);
    // A key held: another frame of the motion puts the rest off.
    drawn(pictures);
    await vi.advanceTimersByTimeAsync(100);
    expect(order).toEqual([]);
    await vi.advanceTimersByTimeAsync(50);
    expect(order).toEqual(["motion rested", "pictures at rest", "canvas drawn"]);
  });

  it.each([
    { change: "a change of nodes (texts fitted)", moves: 0, waits: 0 },
    { change: "a move", moves: 1, waits: 150 },
  ])("paints new shapes a draw left unpainted $waits ms after $change", async ({ moves, waits }) => {
    drawn(pictures, { exact: true });
    pictures.motions++;
    pictures.moves += moves;
    pictures.inexact = true;
    afterDraw(pictures, pictures.layer.getAbsoluteTransform().getMatrix().slice(), false, true);
    waitAll();
    await vi.advanceTimersByTimeAsync(Math.max(0, waits - 1));
    expect(order.includes("motion rested")).toBe(waits === 0);
    await vi.advanceTimersByTimeAsync(20);
    expect(order).toEqual(["motion rested", "pictures at rest", "canvas drawn"]);
  });

  it("is not put off by a draw that brings no motion", async () => {
    drawn(pictures);
    waitAll();
    await vi.advanceTimersByTimeAsync(100);
    // React catching up with records whose nodes were placed already: the same nodes, the same view.
    drawn(pictures, { moved: false });
    await vi.advanceTimersByTimeAsync(50);
    expect(order).toEqual(["motion rested", "pictures at rest", "canvas drawn"]);
  });

  it("draws an open's change anew at once, in longer tasks, and its hit graph once the pictures show", async () => {
    drawAnewWithoutRest(layer);
    expect(taskBudget(layer, 25)).toBeGreaterThan(25);
    // The frame after the change shows the slices it left moved.
    drawn(pictures);
    waitAll();
    layer._waitingForDraw = true;
    await vi.advanceTimersByTimeAsync(0);
    // Drawn anew without a rest; unlike after a motion, the hit graph waits for the draw that shows them.
    expect(order).toEqual([]);
    layer._waitingForDraw = false;
    drawn(pictures, { moved: false, exact: true });
    await vi.advanceTimersByTimeAsync(0);
    expect(order).toEqual(["motion rested", "pictures at rest", "canvas drawn"]);
    // The next motion waits for its rest again, in the usual tasks.
    drawn(pictures);
    expect(taskBudget(layer, 25)).toBe(25);
    whenPicturesAtRest(layer, () => order.push("next rest"));
    await vi.advanceTimersByTimeAsync(149);
    expect(order).not.toContain("next rest");
    await vi.advanceTimersByTimeAsync(1);
    expect(order).toContain("next rest");
  });

  it("lets the canvas's waiters go only once every hold is released", async () => {
    const release = holdCanvasDrawn(layer);
    const other = holdCanvasDrawn(layer);
    drawn(pictures);
    waitAll();
    await vi.advanceTimersByTimeAsync(150);
    expect(order).toEqual(["motion rested", "pictures at rest"]);
    release();
    release();
    await vi.advanceTimersByTimeAsync(0);
    expect(order).toEqual(["motion rested", "pictures at rest"]);
    other();
    await vi.advanceTimersByTimeAsync(0);
    expect(order).toEqual(["motion rested", "pictures at rest", "canvas drawn"]);
  });

  it("holds the rest's and the canvas's waiters while a draw of the layer is asked for", async () => {
    drawn(pictures);
    waitAll();
    layer._waitingForDraw = true;
    await vi.advanceTimersByTimeAsync(150);
    // The drawing anew began: the hit graph need not wait for the draw.
    expect(order).toEqual(["motion rested"]);
    whenMotionRests(layer, () => order.push("a later hit graph"));
    expect(order).toEqual(["motion rested"]);
    layer._waitingForDraw = false;
    whenMotionRests(layer, () => order.push("a later hit graph"));
    // The draw asked for shows every slice as it stands.
    drawn(pictures, { moved: false, exact: true });
    await vi.advanceTimersByTimeAsync(0);
    expect(order).toEqual(["motion rested", "a later hit graph", "a later hit graph", "pictures at rest", "canvas drawn"]);
  });

  it("runs at once what waits while nothing is pending, and calls off what is called off", async () => {
    whenPicturesAtRest(layer, () => order.push("at once"));
    expect(order).toEqual(["at once"]);
    drawn(pictures);
    const cancel = whenPicturesAtRest(layer, () => order.push("called off"));
    cancel();
    await vi.advanceTimersByTimeAsync(150);
    expect(order).toEqual(["at once"]);
  });
});
