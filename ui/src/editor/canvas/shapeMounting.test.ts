import { describe, expect, it } from "vitest";
import { MOUNT_AT_ONCE, MOUNT_SLICE, grownCount, mountEveryShape, mountedCount, setMountEveryShape } from "./shapeMounting";

const shapes = (count: number, prefix = "s") => Array.from({ length: count }, (_, i) => ({ id: `${prefix}${i}` }));
const ids = (list: { id: string }[]) => new Set(list.map((shape) => shape.id));

describe("mountedCount", () => {
  const big = shapes(10000);
  it.each([
    ["a small design onto an empty canvas", shapes(20), new Set<string>(), 20],
    ["as many new shapes as mount at once", shapes(MOUNT_AT_ONCE), new Set<string>(), MOUNT_AT_ONCE],
    ["a large design onto an empty canvas: one slice", big, new Set<string>(), MOUNT_SLICE],
    ["a large design over another one", big, ids(shapes(10000, "t")), MOUNT_SLICE],
    ["the same large design again (an edit of it)", big, ids(big), 10000],
    ["a few shapes added to a large design", [...big, ...shapes(50, "n")], ids(big), 10050],
    ["an edit while mounting keeps what is mounted, and a slice more", big, ids(big.slice(0, 3000)), 3000 + MOUNT_SLICE],
    ["the rest at once when few are left", big, ids(big.slice(0, 10000 - MOUNT_AT_ONCE)), 10000],
    ["one more than mount at once: a slice", shapes(MOUNT_AT_ONCE + 1), new Set<string>(), MOUNT_SLICE],
  ])("%s", (_what, list, mounted, expected) => {
    expect(mountedCount(list, mounted)).toBe(expected);
  });

  it("mounts from the bottom up to the first new shape, then a slice", () => {
    // New shapes under kept ones: the kept ones above them wait for their turn, so the order holds.
    const list = [...shapes(10, "old"), ...shapes(2000, "new"), ...shapes(10, "top")];
    expect(mountedCount(list, ids([...shapes(10, "old"), ...shapes(10, "top")]))).toBe(10 + MOUNT_SLICE);
  });
});

describe("grownCount", () => {
  it("grows by half the count a frame, between a slice and the largest slice, up to the whole design", () => {
    const counts = [MOUNT_SLICE];
    while (counts[counts.length - 1] < 10000) counts.push(grownCount(counts[counts.length - 1], 10000));
    expect(counts).toEqual([500, 1000, 1500, 2250, 3375, 4875, 6375, 7875, 9375, 10000]);
  });
});

describe("mountEveryShape", () => {
  it("calls the canvas's finisher while it is set, and nothing after it went", () => {
    let calls = 0;
    const unset = setMountEveryShape(() => ++calls === 1);
    expect([mountEveryShape(), mountEveryShape()]).toEqual([true, false]);
    unset();
    expect(mountEveryShape()).toBe(false);
    expect(calls).toBe(2);
  });
});
