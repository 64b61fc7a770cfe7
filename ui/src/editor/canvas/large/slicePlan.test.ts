import { describe, expect, it } from "vitest";
import { planSlices, runsOfEqualShift, sliceSizeFor } from "./slicePlan";

// Children are letters: capitals are furniture, small letters shape nodes.
const isShape = (child: string) => child === child.toLowerCase();
const slicesOf = (...runs: string[][]) => new Map(runs.flatMap((nodes) => nodes.map((node) => [node, { nodes }] as const)));
const shown = (plan: (string | { nodes: readonly string[] } | string[])[]) =>
  plan.map((item) => (typeof item === "string" ? item : Array.isArray(item) ? `new ${item.join("")}` : `kept ${item.nodes.join("")}`));

describe("planSlices", () => {
  it.each([
    ["a first plan cuts the shapes into slices of the size", "BGabcdeMT", slicesOf(), 2, ["B", "G", "new ab", "new cd", "new e", "M", "T"]],
    ["slices whose nodes stand as they were are kept", "Babcde", slicesOf(["a", "b"], ["c", "d", "e"]), 3, ["B", "kept ab", "kept cde"]],
    ["a shape added on top gets a slice of its own", "Babcf", slicesOf(["a", "b", "c"]), 3, ["B", "kept abc", "new f"]],
    ["a shape taken out breaks its slice only", "Bacde", slicesOf(["a", "b"], ["c", "d", "e"]), 3, ["B", "new a", "kept cde"]],
    ["a reordered slice is planned anew", "Bbacd", slicesOf(["a", "b"], ["c", "d"]), 3, ["B", "new ba", "kept cd"]],
    ["a new slice stops before a kept one", "Bxyzcd", slicesOf(["c", "d"]), 5, ["B", "new xyz", "kept cd"]],
  ])("%s", (_what, children, sliceOf, size, expected) => {
    expect(shown(planSlices([...children], isShape, sliceOf, size))).toEqual(expected);
  });
});

describe("runsOfEqualShift", () => {
  it("cuts where the shift changes, up to the rounding of added moves", () => {
    const shifts: Record<string, { x: number; y: number }> = {
      a: { x: 1, y: 0 },
      b: { x: 10.1 + 1 - 10.1, y: 0 },
      c: { x: 0, y: 0 },
      d: { x: 1, y: 0 },
    };
    expect(runsOfEqualShift(["a", "b", "c", "d"], (node) => shifts[node])).toEqual([["a", "b"], ["c"], ["d"]]);
  });
});

describe("sliceSizeFor", () => {
  it.each([
    [400, 300],
    [2000, 300],
    [10000, 1000],
  ])("%i shapes: slices of %i", (count, size) => expect(sliceSizeFor(count)).toBe(size));
});
