import { describe, expect, it } from "vitest";
import { sizeAgainstLimit } from "./fileSizeText";

const MB = 1024 * 1024;

describe("sizeAgainstLimit", () => {
  it.each([
    ["far over keeps one decimal", 35 * MB, 20 * MB, "35.0", "20.0"],
    ["one byte over shows the byte", 20 * MB + 1, 20 * MB, "20.000001", "20.000000"],
    ["a kilobyte over", 20 * MB + 1024, 20 * MB, "20.001", "20.000"],
    ["a tenth over", 20.1 * MB, 20 * MB, "20.1", "20.0"],
    ["equal sizes stop at one decimal", 20 * MB, 20 * MB, "20.0", "20.0"],
  ])("%s", (_name, bytes, limit, n, m) => {
    expect(sizeAgainstLimit(bytes, limit)).toEqual({ n, m });
  });
});
