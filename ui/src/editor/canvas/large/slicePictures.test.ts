// @vitest-environment jsdom
import Konva from "konva";
import { describe, expect, it } from "vitest";
import type { SceneCanvas } from "../../shapes/konvaInternals";
import { startPictures, endPictures, type Slice } from "./layerPictures";
import { dueParts } from "./slicePictures";

const VIEW = [1, 0, 0, 1, 0, 0];

// A slice of `count` nodes: painted at the view as it stands, changed since, or never painted.
function slice(count: number, state: "painted" | "changed"): Slice {
  return {
    nodes: Array.from({ length: count }, () => new Konva.Rect()),
    picture: {} as SceneCanvas,
    view: VIEW,
    changed: state === "changed",
    hit: null,
    hitView: null,
    generation: 0,
  };
}

describe("which slices are drawn anew at rest", () => {
  // A design of 4,000 shape nodes: slices of 400 at most. The two slices given come first, the rest stand as drawn.
  it.each([
    { given: "a slice and a fragment of it", sizes: [350, 30], states: ["painted", "painted"], joined: true },
    { given: "two halves of a slice, both as drawn", sizes: [200, 200], states: ["painted", "painted"], joined: false },
    { given: "two slices of a third and a quarter, both as drawn", sizes: [250, 120], states: ["painted", "painted"], joined: false },
    { given: "the same, one of them changed", sizes: [250, 120], states: ["painted", "changed"], joined: true },
    { given: "a slice and a changed slice too large to join", sizes: [300, 200], states: ["painted", "changed"], joined: false },
    { given: "a fragment while new shapes wait to be painted", sizes: [350, 30], states: ["painted", "painted"], joined: false, held: true },
  ] as const)("$given: joined $joined", ({ sizes, states, joined, ...rest }) => {
    const pictures = startPictures(new Konva.Group() as unknown as Konva.Layer);
    const slices = sizes.map((count, i) => slice(count, states[i]));
    const others = slice(4000 - sizes[0] - sizes[1], "painted");
    pictures.slices = [...slices, others];
    for (const part of pictures.slices) for (const node of part.nodes) pictures.sliceOf.set(node, part);
    if ("held" in rest) pictures.newHeld = 1;
    const changed = slices.find((part) => part.changed);
    expect(dueParts(pictures, VIEW)).toEqual(joined ? slices : changed ? [changed] : null);
    endPictures(pictures);
  });
});
