import Konva from "konva";
import { afterEach, describe, expect, it, vi } from "vitest";
import { drawHitGraphLater, holdHitGraph } from "./lazyHitGraph";
import { drawShapesFromPictures, PICTURES_FROM } from "./shapePictures";

// A layer as far as its hit graph goes (a real one needs a display): what draws it and what reads it, and
// as many children as asked.
function layerStandIn(children = 0) {
  const drawn: string[] = [];
  const layer = Object.assign(new Konva.Group(), {
    _waitingForDraw: false,
    drawHit: () => drawn.push("hit"),
    drawScene: () => drawn.push("scene"),
    getIntersection: () => drawn.push("read"),
  }) as unknown as Konva.Layer & { _waitingForDraw: boolean };
  for (let i = 0; i < children; i++) layer.add(new Konva.Group() as unknown as Konva.Group & Konva.Layer);
  const undo = drawHitGraphLater(layer);
  return { layer, drawn, undo };
}

describe("the hit graph drawn after the frame", () => {
  afterEach(() => vi.useRealTimers());

  it("is drawn once in a task of its own, or at once when a pointer asks first", () => {
    vi.useFakeTimers();
    const { layer, drawn } = layerStandIn();
    layer.drawHit();
    layer.drawHit();
    expect(drawn).toEqual([]);
    vi.runAllTimers();
    expect(drawn).toEqual(["hit"]);
    layer.drawHit();
    layer.getIntersection({ x: 0, y: 0 });
    vi.runAllTimers();
    expect(drawn).toEqual(["hit", "hit", "read"]);
  });

  it("is left to the next draw while one is waiting, yet drawn for a pointer meanwhile", () => {
    vi.useFakeTimers();
    const { layer, drawn } = layerStandIn();
    layer.drawHit();
    layer._waitingForDraw = true;
    vi.runAllTimers();
    expect(drawn).toEqual([]);
    layer.getIntersection({ x: 0, y: 0 });
    expect(drawn).toEqual(["hit", "read"]);
  });

  it("waits while held back and is drawn once the last hold ends, yet drawn for a pointer meanwhile", () => {
    vi.useFakeTimers();
    const { layer, drawn } = layerStandIn();
    const releaseOne = holdHitGraph(layer);
    const releaseOther = holdHitGraph(layer);
    layer.drawHit();
    vi.runAllTimers();
    releaseOne();
    releaseOne();
    vi.runAllTimers();
    expect(drawn).toEqual([]);
    releaseOther();
    vi.runAllTimers();
    expect(drawn).toEqual(["hit"]);
    holdHitGraph(layer);
    layer.drawHit();
    layer.getIntersection({ x: 0, y: 0 });
    expect(drawn).toEqual(["hit", "hit", "read"]);
  });

  it("is drawn before it is undone, and draws at once afterwards", () => {
    vi.useFakeTimers();
    const { layer, drawn, undo } = layerStandIn();
    layer.drawHit();
    undo();
    expect(drawn).toEqual(["hit"]);
    layer.drawHit();
    expect(drawn).toEqual(["hit", "hit"]);
  });

  it("waits on a large design until the canvas has drawn what is pending", async () => {
    vi.useFakeTimers();
    const { layer, drawn, undo } = layerStandIn(PICTURES_FROM);
    const undoPictures = drawShapesFromPictures(layer);
    try {
      layer._waitingForDraw = true;
      layer.drawHit();
      vi.runAllTimers();
      expect(drawn).toEqual([]);
      layer._waitingForDraw = false;
      layer.drawScene();
      await Promise.resolve();
      expect(drawn).toEqual(["scene"]);
      vi.runAllTimers();
      expect(drawn).toEqual(["scene", "hit"]);
    } finally {
      undo();
      undoPictures();
    }
  });
});
