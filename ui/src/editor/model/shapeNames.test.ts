import { describe, expect, it } from "vitest";
import { nextShapeName, shapeNamer, shapeTypeNameKey, usedShapeNames } from "./shapeNames";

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

describe("shapeNamer", () => {
  it("names one shape after another as nextShapeName does over the same growing set", () => {
    const used = ["type.text 1", "type.text 3", "type.text 5", "type.rectangle 2", "Box"];
    const kinds = ["text", "rectangle", "text", "text", "rectangle", "sticker", "text", "rectangle"];
    const one = new Set(used);
    const expected = kinds.map((kind) => nextShapeName(kind, one));
    const many = new Set(used);
    const nameOf = shapeNamer(many);
    expect(kinds.map(nameOf)).toEqual(expected);
    expect(expected).toEqual([
      "type.text 2", "type.rectangle 1", "type.text 4", "type.text 6",
      "type.rectangle 3", "type.object 1", "type.text 7", "type.rectangle 4",
    ]);
    expect(many).toEqual(one);
  });

  it("gives ten thousand copies the numbers after the used ones in turn", () => {
    const used = usedShapeNames(Array.from({ length: 10_000 }, (_, i) => ({ name: `type.circle ${i + 1}` })));
    const nameOf = shapeNamer(used);
    const names = Array.from({ length: 10_000 }, () => nameOf("circle"));
    expect(names[0]).toBe("type.circle 10001");
    expect(names[9_999]).toBe("type.circle 20000");
    expect(new Set(names).size).toBe(10_000);
  });
});
