import { describe, expect, it } from "vitest";
import { fillPlaceholders, lookupText, translateIn, type TranslationParams } from "./translate";

describe("fillPlaceholders", () => {
  it.each<[string, string, TranslationParams | undefined, string]>([
    ["single braces", "Total: {n}", { n: 7 }, "Total: 7"],
    ["double braces", 'Successfully loaded "{{name}}"', { name: "Box" }, 'Successfully loaded "Box"'],
    ["open double, close single", "a {{name} b", { name: "X" }, "a X b"],
    ["open single, close double", "a {name}} b", { name: "X" }, "a X b"],
    ["every occurrence", "{n} and {n} and {{n}}", { n: 1 }, "1 and 1 and 1"],
    ["several names", "Page {page} / {total}", { page: 2, total: 9 }, "Page 2 / 9"],
    ["missing parameter stays", 'less than {n}mm ({m}")', { n: 10 }, 'less than 10mm ({m}")'],
    ["parameter without placeholder ignored", "Save", { name: "x" }, "Save"],
    ["no parameters", "Version {v}", undefined, "Version {v}"],
    ["empty parameters", "Version {v}", {}, "Version {v}"],
    ["replacement pattern in value kept literally", "Cannot open file: {{error}}", { error: "$& $1 $$ $'" }, "Cannot open file: $& $1 $$ $'"],
    ["placeholder in value not filled again", "{a} {b}", { a: "{b}", b: "B" }, "{b} B"],
    ["braces in value kept", "{name}", { name: "{{name}}" }, "{{name}}"],
    ["names with pattern characters", "{a.b} {a+b}", { "a.b": 1, "a+b": 2 }, "1 2"],
    ["name is not a pattern", "{axb}", { "a.b": 1 }, "{axb}"],
    ["prefix names kept apart", "{n} {name}", { n: 1, name: "N" }, "1 N"],
    ["values converted to text", "{a} {b} {c} {d}", { a: 0.39, b: true, c: null, d: undefined }, "0.39 true null undefined"],
    ["triple braces keep the outer pair", "{{{n}}}", { n: 5 }, "{5}"],
    ["unbalanced outer brace kept", "{{{n}", { n: 5 }, "{5"],
  ])("%s", (_title, text, params, expected) => {
    expect(fillPlaceholders(text, params)).toBe(expected);
  });
});

describe("lookupText", () => {
  it.each([
    ["present", { "a.b": "Text" }, "a.b", "Text"],
    ["missing key gives the key", { "a.b": "Text" }, "a.c", "a.c"],
    ["empty text gives the key", { "a.b": "" }, "a.b", "a.b"],
    ["no fall-back to another table", {}, "header.undo", "header.undo"],
  ])("%s", (_title, table, key, expected) => {
    expect(lookupText(table, key)).toBe(expected);
  });
});

describe("translateIn", () => {
  it.each([
    ["en-US", "open.load_success", { name: "Shelf" }, 'Successfully loaded "Shelf"'],
    ["en-US", "setup.err_width_min", { n: 10, m: 0.39 }, 'Label width cannot be less than 10mm (0.39")'],
    ["en-US", "setup.err_width_min", { n: 10 }, 'Label width cannot be less than 10mm ({m}")'],
    ["en-US", "about.version", undefined, "Version {v}"],
    ["de-DE", "lang.de-DE", undefined, "Deutsch"],
    ["de-DE", "lang.code", undefined, "de-DE"],
  ] as const)("%s %s", (lang, key, params, expected) => {
    expect(translateIn(lang, key, params)).toBe(expected);
  });

  it("shows a key no table holds as the key itself", () => {
    expect(translateIn("en-US", "open.no_such_text" as never)).toBe("open.no_such_text");
  });
});
