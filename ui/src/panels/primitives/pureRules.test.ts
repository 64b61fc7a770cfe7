import { describe, expect, it } from "vitest";
import { clampDialogPosition } from "./dialogDrag";
import { listPlace } from "./listPlace";
import { splitSizeClasses, steppedValue, type StepLimits } from "./numberStep";
import { movedHighlight, typeAhead } from "./typeAhead";

describe("number field steps", () => {
  it.each<[string, StepLimits, 1 | -1, string | null]>([
    ["up by the default 1", { value: "5" }, 1, "6"],
    ["a text max of 30 stops the step from 30", { value: 30, max: "30" }, 1, null],
    ["a min of 0 counts as a bound", { value: 0, min: 0 }, -1, null],
    ["a text step of 0.01 from 1.2", { value: "1.2", step: "0.01" }, 1, "1.21"],
    ["no rounding", { value: 0.1, step: 0.2 }, 1, "0.30000000000000004"],
    ["unreadable value counts as 0", { value: "abc" }, 1, "1"],
    ["missing value counts as 0", { value: undefined }, -1, "-1"],
    ["a step of 0 steps by 1", { value: 2, step: 0 }, -1, "1"],
    ["a bound that does not read blocks every step", { value: 2, max: "x" }, -1, null],
    ["within both bounds", { value: 9, min: 0, max: 10 }, 1, "10"],
  ])("%s", (_name, limits, direction, expected) => {
    expect(steppedValue(limits, direction)).toBe(expected);
  });

  it.each([
    ["!w-24 h-8 text-sm w-10", { width: "!w-24", height: "h-8", rest: "text-sm" }],
    ["text-right", { width: undefined, height: undefined, rest: "text-right" }],
    [undefined, { width: undefined, height: undefined, rest: "" }],
  ])("size classes of %s", (className, expected) => {
    expect(splitSizeClasses(className)).toEqual(expected);
  });
});

describe("dialog resting place", () => {
  const view = { width: 1000, height: 700 };
  it.each([
    ["inside stays", { x: 100, y: 50 }, { width: 300, height: 200 }, { x: 100, y: 50 }],
    ["past the right edge meets it", { x: 900, y: 50 }, { width: 300, height: 200 }, { x: 700, y: 50 }],
    ["above the top lands at 0", { x: 10, y: -40 }, { width: 300, height: 200 }, { x: 10, y: 0 }],
    ["taller than the window lands at 0", { x: 10, y: 300 }, { width: 300, height: 900 }, { x: 10, y: 0 }],
  ])("%s", (_name, position, box, expected) => {
    expect(clampDialogPosition(position, box, view)).toEqual(expected);
  });
});

describe("list place", () => {
  // A field 200 px wide at x 30, 40 px high, in a window 800 px high.
  const field = (top: number) => ({ left: 30, top, bottom: top + 40, width: 200 });
  it.each([
    ["below the field when it fits", field(100), "bottom", 240, { top: 144, maxHeight: 240 }],
    ["a short list stays below near the window's foot", field(600), "bottom", 120, { top: 644, maxHeight: 148 }],
    ["above the field when there is no room below", field(709), "bottom", 240, { bottom: 95, maxHeight: 240 }],
    ["above as placed when it fits", field(400), "top", 240, { bottom: 404, maxHeight: 240 }],
    ["below when there is no room above", field(60), "top", 240, { top: 104, maxHeight: 240 }],
    ["on the roomier side, limited to the room there", field(300), "bottom", 600, { top: 344, maxHeight: 240 }],
    ["limited in height where neither side has the room", { left: 30, top: 150, bottom: 650, width: 200 }, "bottom", 240, { top: 654, maxHeight: 138 }],
  ] as const)("%s", (_name, box, placement, content, expected) => {
    expect(listPlace(box, placement, 800, content)).toEqual({ left: 30, width: 200, ...expected });
  });
});

describe("list keys", () => {
  it.each([
    [-1, 1, 0],
    [-1, -1, 2],
    [3, 1, 0],
    [0, -1, 3],
  ] as const)("highlight %d moved %d of four gives %d", (from, direction, expected) => {
    expect(movedHighlight(from, 4, direction)).toBe(expected);
  });

  const fruit = [{ label: "Apple" }, { label: "Banana" }, { label: "Blueberry" }, { label: "Cherry" }];

  it("a repeated letter walks through the options that begin with it", () => {
    let state = { highlight: -1, buffer: "" };
    const seen: number[] = [];
    for (let i = 0; i < 3; i++) {
      state = typeAhead(fruit, state.buffer, "b", state.highlight);
      seen.push(state.highlight);
    }
    expect(seen).toEqual([1, 2, 1]);
    expect(state.buffer).toBe("b");
  });

  it("letters typed quickly match a longer prefix", () => {
    const first = typeAhead(fruit, "", "c", -1);
    expect(typeAhead(fruit, first.buffer, "h", first.highlight)).toEqual({ highlight: 3, buffer: "ch" });
  });

  it("disabled options are skipped and no match keeps the highlight", () => {
    const withDisabled = [{ label: "Banana", disabled: true }, { label: "Blueberry" }];
    expect(typeAhead(withDisabled, "", "b", -1).highlight).toBe(1);
    expect(typeAhead(fruit, "", "z", 2)).toEqual({ highlight: 2, buffer: "z" });
  });
});
