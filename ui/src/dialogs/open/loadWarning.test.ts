import { describe, expect, it } from "vitest";
import { loadWarning, type LoadOutcome } from "./loadWarning";

const label = { width: 60, height: 30 };

describe("the warning after a design loaded", () => {
  it.each<[string, LoadOutcome, string | null]>([
    ["everything as stated", { found: 120, kept: 120, changed: 0, label }, null],
    ["an empty design", { found: 0, kept: 0, changed: 0, label }, null],
    ["shapes dropped and changed", { found: 120, kept: 118, changed: 1, label }, "Design loaded: 3 of 120 shapes were dropped or changed."],
    ["shapes changed only", { found: 5, kept: 5, changed: 5, label }, "Design loaded: 5 of 5 shapes were dropped or changed."],
    ["every shape dropped", { found: 4, kept: 0, changed: 0, label }, "Design loaded but all shapes were invalid. Opening empty design."],
    [
      "a label size that fell back",
      { found: 1, kept: 1, changed: 0, refusedSize: { width: -50, height: -30 }, label },
      "The label size -50 × -30 mm is outside 10 to 200 mm a side; the design opens at 60 × 30 mm.",
    ],
    [
      "sizes that are no plain numbers",
      { found: 0, kept: 0, changed: 0, refusedSize: { width: 1e300, height: "x".repeat(40) }, label: { width: 60.000000001, height: 40.004 } },
      `The label size 1e+300 × ${"x".repeat(20)}… mm is outside 10 to 200 mm a side; the design opens at 60 × 40 mm.`,
    ],
    [
      "both",
      { found: 3, kept: 2, changed: 1, refusedSize: { width: 0, height: 0 }, label },
      "The label size 0 × 0 mm is outside 10 to 200 mm a side; the design opens at 60 × 30 mm. Design loaded: 2 of 3 shapes were dropped or changed.",
    ],
  ])("%s", (_what, outcome, expected) => {
    expect(loadWarning(outcome)).toBe(expected);
  });
});
