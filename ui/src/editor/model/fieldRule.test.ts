import { describe, expect, it } from "vitest";
import { applyFieldRule, readNumber } from "./fieldRule";

describe("readNumber", () => {
  it.each<[unknown, number | undefined]>([
    [7.5, 7.5],
    [-3, -3],
    ["12", 12],
    ["  0.5 ", 0.5],
    ["-1.25e2", -125],
    [".5", 0.5],
    ["", 0],
    ["   ", 0],
    [false, 0],
    [null, 0],
    [true, 1],
    ["abc", undefined],
    ["12px", undefined],
    ["0x10", undefined],
    ["Infinity", undefined],
    [Infinity, undefined],
    [NaN, undefined],
    [undefined, undefined],
    [{}, undefined],
    [[5], undefined],
  ])("reads %j as %j", (value, number) => {
    expect(readNumber(value)).toBe(number);
  });
});

describe("applyFieldRule", () => {
  it.each<[string, string, unknown, unknown]>([
    ["rectangle", "width", "0.5", 2.01],
    ["rectangle", "height", 0, 2.01],
    ["rectangle", "width", 2, 2.01],
    ["rectangle", "width", 2.01, 2.01],
    ["line", "width", 1, 2.01],
    ["rectangle", "x", null, 0],
    ["rectangle", "y", " 42 ", 42],
    ["circle", "opacity", true, 1],
    ["text", "fontSize", "16", 16],
    ["text", "text", 5, 5],
    ["text", "fill", 12, 12],
    ["geometry", "points", [1, "a"], [1, "a"]],
    ["rectangle", "strokeDash", "x", "x"],
    ["rectangle", "id", 5, 5],
    ["rectangle", "name", "", ""],
    ["sticker", "x", "3", 3],
  ])("takes %s.%s = %j as %j", (type, field, value, stored) => {
    expect(applyFieldRule(type, field, value)).toEqual({ accepted: true, value: stored });
  });

  it.each<[string, string, unknown]>([
    ["rectangle", "rotation", "abc"],
    ["rectangle", "x", undefined],
    ["rectangle", "x", {}],
    ["rectangle", "width", Infinity],
    ["rectangle", "width", NaN],
    ["line", "height", 10],
    ["line", "height", "abc"],
    ["polygon", "sides", "five"],
  ])("refuses %s.%s = %j", (type, field, value) => {
    expect(applyFieldRule(type, field, value)).toEqual({ accepted: false });
  });
});
