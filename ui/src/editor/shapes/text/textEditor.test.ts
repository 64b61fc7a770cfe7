// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { TEXT_LENGTH_LIMIT } from "../../model/fieldRule";
import { pasteWithinLimit } from "./textEditor";

// An editor's area holding `value`, with the characters from `start` to `end` selected.
function area(value: string, start: number, end = start): HTMLTextAreaElement {
  const element = document.createElement("textarea");
  element.value = value;
  element.setSelectionRange(start, end);
  return element;
}

describe("pasteWithinLimit", () => {
  it("leaves a paste that fits to the area", () => {
    const field = area("abc", 1);
    expect(pasteWithinLimit(field, "x".repeat(TEXT_LENGTH_LIMIT - 3))).toBe(false);
    expect(field.value).toBe("abc");
  });

  it.each<[string, string, number, number, string, string]>([
    ["into an empty text", "", 0, 0, "x".repeat(1_000_000), "x".repeat(TEXT_LENGTH_LIMIT)],
    ["between kept characters", "ab", 1, 1, "x".repeat(TEXT_LENGTH_LIMIT), `a${"x".repeat(TEXT_LENGTH_LIMIT - 2)}b`],
    ["over a selection, which gives its room", "abcd", 1, 3, "x".repeat(TEXT_LENGTH_LIMIT), `a${"x".repeat(TEXT_LENGTH_LIMIT - 2)}d`],
    ["never between a character's halves", "", 0, 0, `${"x".repeat(TEXT_LENGTH_LIMIT - 1)}😀😀`, "x".repeat(TEXT_LENGTH_LIMIT - 1)],
  ])("cuts a paste %s at the limit", (_, value, start, end, pasted, expected) => {
    const field = area(value, start, end);
    expect(pasteWithinLimit(field, pasted)).toBe(true);
    expect(field.value).toBe(expected);
    expect(field.selectionStart).toBe(start + expected.length - value.length + (end - start));
  });
});
