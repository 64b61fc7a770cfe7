import Konva from "konva";
import { afterEach, describe, expect, it, vi } from "vitest";
import { drawHitGraphLater } from "./lazyHitGraph";

// A layer as far as its hit graph goes (a real one needs a display): what draws it and what reads it.
function layerStandIn() {
  const drawn: string[] = [];
  const layer = Object.assign(new Konva.Group(), {
    _waitingForDraw: false,
    drawHit: () => drawn.push("hit"),
    getIntersection: () => drawn.push("read"),
  }) as unknown as Konva.Layer & { _waitingForDraw: boolean };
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

  it("is drawn before it is undone, and draws at once afterwards", () => {
    vi.useFakeTimers();
    const { layer, drawn, undo } = layerStandIn();
    layer.drawHit();
    undo();
    expect(drawn).toEqual(["hit"]);
    layer.drawHit();
    expect(drawn).toEqual(["hit", "hit"]);
  });
});
