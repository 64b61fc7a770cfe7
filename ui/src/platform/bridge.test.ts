import { describe, expect, it } from "vitest";
import { isInShell } from "./bridge";

describe("bridge", () => {
  it("reports that a plain test environment is not the shell", () => {
    expect(isInShell()).toBe(false);
  });
});
