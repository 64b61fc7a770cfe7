import { describe, expect, it } from "vitest";
import { nextShapeName, shapeTypeNameKey, usedShapeNames } from "./shapeNames";

describe("shapeTypeNameKey", () => {
  it.each<[unknown, string, string]>([
    ["line", "type.line", "type.lines"],
    ["geometry", "type.geometry", "type.geometries"],
    ["path-text", "type.path_text", "type.path_texts"],
    ["qrcode", "type.qrcode", "type.qrcodes"],
    ["table", "type.table", "type.tables"],
    ["sticker", "type.object", "type.objects"],
    ["", "type.object", "type.objects"],
  ])("names %j with %s and %s", (type, singular, plural) => {
    expect(shapeTypeNameKey(type)).toBe(singular);
    expect(shapeTypeNameKey(type, true)).toBe(plural);
  });
});

describe("nextShapeName", () => {
  it.each<[string, string[], string]>([
    ["path-text", [], "type.path_text 1"],
    ["path-text", ["type.path_text 1", "type.path_text 2"], "type.path_text 3"],
    ["text", ["type.text 1", "type.text 3"], "type.text 2"],
    ["circle", ["type.circle 1"], "type.circle 2"],
    ["rectangle", ["Box", "type.circle 1"], "type.rectangle 1"],
    ["sticker", [], "type.object 1"],
  ])("names a new %s among %j %s", (type, used, name) => {
    expect(nextShapeName(type, new Set(used))).toBe(name);
  });

  it("adds each name it gives, so shapes named in one action stay distinct", () => {
    const used = usedShapeNames([{ name: "type.line 1" }, { name: 7 }, {}]);
    expect([nextShapeName("line", used), nextShapeName("line", used)]).toEqual(["type.line 2", "type.line 3"]);
    expect(used.has("type.line 3")).toBe(true);
  });
});
