import { describe, expect, it } from "vitest";
import { MAX_DESIGN_NESTING, nestsDeeperThan } from "./nestingDepth";

const nested = (depth: number) => "[".repeat(depth) + "]".repeat(depth);

describe("nestsDeeperThan", () => {
  it.each([
    ["a flat value", "1", 0, false],
    ["lists at the limit", nested(3), 3, false],
    ["lists past the limit", nested(4), 3, true],
    ["objects and lists mixed", '{"a":[{"b":[1]}]}', 3, true],
    ["brackets inside a string", '["[[[[{{{{"]', 1, false],
    ["an escaped quote that does not end the string", '["\\"[[[["]', 1, false],
    ["an escaped backslash before the closing quote", '["\\\\",[[1]]]', 2, true],
    ["siblings that do not add up", "[[],[],[],[]]", 2, false],
  ])("%s", (_, text, limit, deeper) => {
    expect(nestsDeeperThan(text, limit)).toBe(deeper);
  });

  it("takes a saved design's stage and table cells and refuses a value 50,000 deep", () => {
    const table = { className: "Stage", children: [{ className: "Layer", children: [{ attrs: { cells: [[{ text: "a" }]] } }] }] };
    expect(nestsDeeperThan(JSON.stringify(table))).toBe(false);
    expect(nestsDeeperThan(nested(MAX_DESIGN_NESTING))).toBe(false);
    expect(nestsDeeperThan(`{"attrs":{"x":${nested(50_000)}}}`)).toBe(true);
  });
});
