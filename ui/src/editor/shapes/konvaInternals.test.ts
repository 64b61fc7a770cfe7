import Konva from "konva";
import { describe, expect, it } from "vitest";
import { HitCanvas, KONVA_RELEASE, SceneCanvas, checkKonvaRelease } from "./konvaInternals";

describe("Konva's internals", () => {
  // Fails as soon as another Konva release is installed: each use in
  // konvaInternals.ts is to be checked against it before the pin moves.
  it("are reached on the release they were written against", () => {
    expect(() => checkKonvaRelease()).not.toThrow();
  });

  it.each(["9.3.23", "10.0.0", ""])("refuse Konva %j", (version) => {
    expect(() => checkKonvaRelease(version)).toThrow(`Konva ${version} is in use, but the canvas reaches members of Konva ${KONVA_RELEASE}`);
  });

  // What the module reaches exists on the installed release, so a failing
  // release check can be told apart from members that are gone.
  it("exist on the installed release", () => {
    const group = new Konva.Group();
    const transformer = new Konva.Transformer();
    const node = Konva.Node.prototype;
    const members: [string, unknown][] = [
      ["Node._clearCache", node._clearCache],
      ["Node._clearCaches", node._clearCaches],
      ["Node._remove", node._remove],
      ["Node._requestDraw", node._requestDraw],
      ["Node._cache", group._cache instanceof Map ? group._cache.get : undefined],
      ["Transformer._resetTransformCache", Konva.Transformer.prototype._resetTransformCache],
      ["Transformer.__getNodeRect", Konva.Transformer.prototype.__getNodeRect],
      ["Text._setTextData", Konva.Text.prototype._setTextData],
      ["DD._dragElements", Konva.DD._dragElements instanceof Map ? Konva.DD._dragElements.values : undefined],
      ["Layer.drawScene", Konva.Layer.prototype.drawScene],
      ["Layer.drawHit", Konva.Layer.prototype.drawHit],
      ["Layer.getIntersection", Konva.Layer.prototype.getIntersection],
      ["SceneCanvas", SceneCanvas],
      ["HitCanvas", HitCanvas],
    ];
    expect(members.filter(([, member]) => typeof member !== "function").map(([name]) => name)).toEqual([]);
    transformer.nodes([group]);
    expect([typeof group._id, transformer._nodes, typeof transformer._transforming]).toEqual(["number", [group], "boolean"]);
  });
});
