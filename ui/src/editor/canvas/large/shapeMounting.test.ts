import { describe, expect, it } from "vitest";
import type { Shape } from "../../model/shape";
import { newPlacedRecords } from "./placedRecords";
import {
  MOUNT_AFTER_DRAW_MS,
  MOUNT_AT_ONCE,
  MOUNT_FRAME_MS,
  MOUNT_GROWTH,
  MOUNT_RENDER_LEAST_MS,
  MOUNT_SLICE,
  RELOAD_FRAME_MS,
  RELOAD_SLICE,
  mountEveryShape,
  mountedCount,
  mountedRecords,
  mountsThisFrame,
  nextMountSlice,
  nextReloadSlice,
  reloadedCount,
  setMountEveryShape,
} from "./shapeMounting";

const shapes = (count: number, prefix = "s") => Array.from({ length: count }, (_, i) => ({ id: `${prefix}${i}` }));
const ids = (list: { id: string }[]) => new Set(list.map((shape) => shape.id));

describe("mountedCount", () => {
  const big = shapes(10000);
  it.each([
    ["a small design onto an empty canvas", shapes(20), new Set<string>(), 20],
    ["as many new shapes as mount at once", shapes(MOUNT_AT_ONCE), new Set<string>(), MOUNT_AT_ONCE],
    ["a large design onto an empty canvas: none yet", big, new Set<string>(), 0],
    ["a large design over another one", big, ids(shapes(10000, "t")), 0],
    ["the same large design again (an edit of it)", big, ids(big), 10000],
    ["a few shapes added to a large design", [...big, ...shapes(50, "n")], ids(big), 10050],
    ["an edit while mounting keeps what is mounted", big, ids(big.slice(0, 3000)), 3000],
    ["the rest at once when few are left", big, ids(big.slice(0, 10000 - MOUNT_AT_ONCE)), 10000],
    ["one more than mount at once: none yet", shapes(MOUNT_AT_ONCE + 1), new Set<string>(), 0],
  ])("%s", (_what, list, mounted, expected) => {
    expect(mountedCount(list, mounted)).toBe(expected);
  });

  it("mounts from the bottom up to the first new shape", () => {
    // New shapes under kept ones: the kept ones above them wait for their turn, so the order holds.
    const list = [...shapes(10, "old"), ...shapes(2000, "new"), ...shapes(10, "top")];
    expect(mountedCount(list, ids([...shapes(10, "old"), ...shapes(10, "top")]))).toBe(10);
  });
});

// Records as an open gives them: a new object for every shape, whatever it holds.
const records = (count: number, prefix = "s", x = 0) =>
  Array.from({ length: count }, (_, i) => ({ id: `${prefix}${i}`, x }) as unknown as Shape);
const byId = (list: Shape[]) => new Map(list.map((shape) => [shape.id, shape]));

describe("reloadedCount", () => {
  const held = records(10000);
  it.each([
    ["the very records again", held, 10000],
    ["new records of the same shapes: a slice", records(10000, "s", 7), RELOAD_SLICE],
    ["as many new records as mount at once", [...records(MOUNT_AT_ONCE, "s", 7), ...held.slice(MOUNT_AT_ONCE)], 10000],
    ["new records above kept ones: those below and a slice", [...held.slice(0, 4000), ...records(6000, "s", 7).map(
      (shape, i) => ({ ...shape, id: `s${4000 + i}` }))], 4000 + RELOAD_SLICE],
    ["other shapes", records(10000, "t"), RELOAD_SLICE],
    ["a small design over a large one", records(20, "s", 7), 20],
  ])("%s", (_what, list, expected) => {
    expect(reloadedCount(list, byId(held), newPlacedRecords())).toBe(expected);
  });
});

describe("mountedRecords", () => {
  const earlier = records(6);
  const opened = [...records(6, "s", 7).reverse(), ...records(2, "n")];
  it.each([
    ["all held: the document's own list", { count: 8, earlier: byId(earlier) }, opened],
    ["a slice, the rest with no node", { count: 3, earlier: null }, opened.slice(0, 3)],
    // s2..s0 keep their earlier records in the new stacking order; the new n0 and n1 wait for their slice.
    ["a slice, the rest as they were", { count: 3, earlier: byId(earlier) }, [...opened.slice(0, 3), earlier[2], earlier[1], earlier[0]]],
  ])("%s", (_what, { count, earlier: kept }, expected) => {
    expect(mountedRecords({ shapes: opened, count, slice: count, earlier: kept })).toEqual(expected);
  });

  it("hands back the document's list itself when every shape is held", () => {
    expect(mountedRecords({ shapes: opened, count: 8, slice: 8, earlier: null })).toBe(opened);
  });
});

describe("nextReloadSlice", () => {
  it.each([
    ["the frame budget at the last frame's pace", 2500, RELOAD_FRAME_MS / 2, 5000],
    ["fewer when the last frame ran over", 2500, RELOAD_FRAME_MS * 2, 1250],
    ["never fewer than a mounting slice", 2500, 60 * RELOAD_FRAME_MS, MOUNT_SLICE],
    ["the same when the time is unknown", 2500, 0, 2500],
  ])("%s", (_what, slice, spent, expected) => {
    expect(nextReloadSlice(slice, spent)).toBe(expected);
  });
});

describe("nextMountSlice", () => {
  it.each([
    ["the render budget at the last frame's pace", 1000, MOUNT_FRAME_MS / 2, 0, 2000],
    ["fewer when the last frame ran over", 2000, MOUNT_FRAME_MS * 2, 0, 1000],
    ["fewer when the frame is half gone", 2000, MOUNT_FRAME_MS / 2, MOUNT_FRAME_MS / 2, 2000],
    ["the least render time when the frame is gone", 1000, MOUNT_RENDER_LEAST_MS, 2 * MOUNT_FRAME_MS, 1000],
    ["never fewer than the first slice", 2000, 60 * MOUNT_FRAME_MS, 0, MOUNT_SLICE],
    ["never more than a few times the last slice", 500, 1, 0, 500 * MOUNT_GROWTH],
    ["the same when the time is unknown", 1500, 0, 0, 1500],
  ])("%s", (_what, slice, spent, used, expected) => {
    expect(nextMountSlice(slice, spent, used)).toBe(expected);
  });
});

describe("mountsThisFrame", () => {
  it.each([
    ["a frame that drew little", 5, false, true],
    ["a frame that drew much leaves the slice to the next", MOUNT_AFTER_DRAW_MS + 1, false, false],
    ["but not twice in a row", MOUNT_AFTER_DRAW_MS + 1, true, true],
  ])("%s", (_what, used, leftLast, expected) => {
    expect(mountsThisFrame(used, leftLast)).toBe(expected);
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
