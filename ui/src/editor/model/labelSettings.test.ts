// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { LABEL_SETTINGS_KEY, isValidLabelSize, loadLabelSettings, saveLabelSettings } from "./labelSettings";

const now = () => 1_700_000_000_000;
const stored = (record: unknown) =>
  localStorage.setItem(LABEL_SETTINGS_KEY, typeof record === "string" ? record : JSON.stringify(record));
const valid = { version: 1, widthMm: 50, heightMm: 30, marginMm: 2, labelType: "rectangle", rulerUnit: "mm", updatedAt: 5 };

afterEach(() => localStorage.clear());

describe("isValidLabelSize", () => {
  it.each<[unknown, unknown, unknown, boolean]>([
    [10, 10, 0, true],
    [200, 200, 50, true],
    [10, 10, 5, true],
    [9.9, 10, 0, false],
    [10, 200.1, 0, false],
    [100, 100, -1, false],
    [120, 120, 51, false],
    [10, 10, 6, false],
    [50, 50, 26, false],
    ["50", 50, 0, false],
    [NaN, 50, 0, false],
  ])("says %j x %j mm with margin %j is %j", (width, height, margin, result) => {
    expect(isValidLabelSize(width, height, margin)).toBe(result);
  });
});

describe("loadLabelSettings", () => {
  it("loads a valid record as stored", () => {
    stored(valid);
    expect(loadLabelSettings(now)).toEqual(valid);
  });

  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ["a circle as high as it is wide", { labelType: "circle", widthMm: 50, heightMm: 30 }, { heightMm: 50 }],
    ["a record without updatedAt with the current time", { updatedAt: undefined }, { updatedAt: now() }],
    ["a record with a text updatedAt with the current time", { updatedAt: "5" }, { updatedAt: now() }],
    ["inches", { rulerUnit: "in" }, { rulerUnit: "in" }],
  ])("loads %s", (_, change, expected) => {
    stored({ ...valid, ...change });
    expect(loadLabelSettings(now)).toMatchObject(expected);
  });

  it.each<[string, unknown]>([
    ["a width of 250", { ...valid, widthMm: 250 }],
    ["a margin of 26 on a 50 by 50 label", { ...valid, widthMm: 50, heightMm: 50, marginMm: 26 }],
    ["version 2", { ...valid, version: 2 }],
    ["version as text", { ...valid, version: "1" }],
    ["a ruler unit of cm", { ...valid, rulerUnit: "cm" }],
    ["an unknown label type", { ...valid, labelType: "oval" }],
    ["a width as text", { ...valid, widthMm: "50" }],
    ["a list", [valid]],
    ["null", null],
    ["text that is no JSON", "{not json"],
    ["empty text", ""],
  ])("gives no settings for %s", (_, record) => {
    stored(record);
    expect(loadLabelSettings(now)).toBeNull();
  });

  it("gives no settings when nothing is stored", () => {
    expect(loadLabelSettings(now)).toBeNull();
  });
});

describe("saveLabelSettings", () => {
  it("writes the record with its members in order", () => {
    saveLabelSettings({ widthMm: 50, heightMm: 30, marginMm: 2, labelType: "rectangle", rulerUnit: "in" }, now);
    expect(localStorage.getItem(LABEL_SETTINGS_KEY)).toBe(
      '{"version":1,"widthMm":50,"heightMm":30,"marginMm":2,"labelType":"rectangle","rulerUnit":"in","updatedAt":1700000000000}',
    );
  });

  it("writes a circle as high as it is wide", () => {
    saveLabelSettings({ widthMm: 40, heightMm: 300, marginMm: 0, labelType: "circle", rulerUnit: "mm" }, now);
    expect(loadLabelSettings(now)).toMatchObject({ widthMm: 40, heightMm: 40 });
  });

  it("writes nothing for a size that is not valid and keeps the stored record", () => {
    stored(valid);
    saveLabelSettings({ widthMm: 10, heightMm: 10, marginMm: 6, labelType: "rectangle", rulerUnit: "mm" }, now);
    expect(loadLabelSettings(now)).toEqual(valid);
  });
});
