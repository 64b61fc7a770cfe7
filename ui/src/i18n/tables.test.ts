import { describe, expect, it } from "vitest";
import { languageCodes } from "./languages";
import { enUS } from "./locales/en-US";
import { translationTables } from "./tables";

const groupSizes: [string, number][] = [
  ["lang", 15], ["unit", 2], ["header", 19], ["sidebar", 18], ["layers", 10], ["props", 27],
  ["basics", 7], ["stroke", 9], ["barcode", 24], ["font", 29], ["image", 10], ["qrcode", 7],
  ["rect", 2], ["polygon", 2], ["pathtext", 6], ["table", 19], ["toolbar", 13], ["color", 4],
  ["context", 10], ["type", 24], ["export", 19], ["print", 33], ["open", 48], ["save", 15],
  ["help", 51], ["about", 7], ["setup_toolbar", 6], ["setup", 25], ["shape", 10],
  ["image_proc", 17], ["grid", 11],
];

const placeholderNames = new Set([
  "n", "m", "name", "unit", "format", "value", "row", "col", "valid", "invalid",
  "page", "total", "date", "dpi", "error", "v", "year", "size",
  "width", "height", "top", "bottom", "left", "right",
]);

const englishKeys = Object.keys(enUS);

// The placeholders of a text as written ("{n}", "{{name}}"), sorted, repeats kept.
function placeholdersOf(text: string): string[] {
  return [...text.matchAll(/\{\{?[^{}]+\}\}?/g)].map((match) => match[0]).sort();
}

describe("English table", () => {
  it("holds the groups in table order with their sizes", () => {
    const seen: [string, number][] = [];
    for (const key of englishKeys) {
      const group = key.slice(0, key.indexOf("."));
      const last = seen[seen.length - 1];
      if (last && last[0] === group) last[1] += 1;
      else seen.push([group, 1]);
    }
    expect(seen).toEqual(groupSizes);
  });

  it("has well-formed keys and non-empty texts with known placeholders only", () => {
    const faults: string[] = [];
    for (const [key, text] of Object.entries(enUS)) {
      const pattern = key.startsWith("lang.") ? /^lang\.(code|[a-z]{2}-[A-Z]{2})$/ : /^[a-z_]+\.[a-z0-9_]+$/;
      if (!pattern.test(key)) faults.push(`${key}: malformed key`);
      if (text === "") faults.push(`${key}: empty text`);
      for (const match of text.matchAll(/\{\{?([^{}]+)\}\}?/g)) {
        if (!placeholderNames.has(match[1])) faults.push(`${key}: unknown placeholder ${match[1]}`);
      }
    }
    expect(faults).toEqual([]);
  });

  it("fills a placeholder once where callers replace it themselves", () => {
    expect(enUS["about.version"].split("{v}")).toHaveLength(2);
    expect(enUS["about.copyright"].split("{year}")).toHaveLength(2);
  });
});

describe("translation tables", () => {
  it("are the fourteen languages in list order", () => {
    expect(Object.keys(translationTables)).toEqual([...languageCodes]);
    expect(languageCodes).toHaveLength(14);
  });

  it.each(languageCodes)("%s names every language by its own name and itself by its code", (code) => {
    const table = translationTables[code];
    expect(table["lang.code"]).toBe(code);
    for (const other of languageCodes) {
      expect(table[`lang.${other}`]).toBe(enUS[`lang.${other}`]);
    }
  });

  it.each(languageCodes)("%s holds every English key in English order", (code) => {
    expect(Object.keys(translationTables[code])).toEqual(englishKeys);
  });

  it.each(languageCodes)("%s has a text for every key with the English placeholders and markers", (code) => {
    const table: Record<string, string> = translationTables[code];
    const faults: string[] = [];
    for (const [key, english] of Object.entries(enUS)) {
      const text = table[key];
      if (typeof text !== "string" || text.trim() === "") {
        faults.push(`${key}: no text`);
        continue;
      }
      const expected = placeholdersOf(english).join(" ");
      const found = placeholdersOf(text).join(" ");
      if (found !== expected) faults.push(`${key}: placeholders "${found}" instead of "${expected}"`);
      // The user guide turns this marker into the pointer icon; it is not text to translate.
      if (text.split("[MOUSE]").length !== english.split("[MOUSE]").length) faults.push(`${key}: the [MOUSE] markers differ`);
    }
    expect(faults).toEqual([]);
  });
});

describe("the user guide", () => {
  const answers = (code: (typeof languageCodes)[number]) =>
    [1, 2, 3, 4, 5].map((n) => (translationTables[code] as Record<string, string>)[`help.faq_a${n}`]);

  it.each(languageCodes)("%s speaks of no printer connection the program does not have", (code) => {
    expect(answers(code).filter((text) => /WebUSB/i.test(text))).toEqual([]);
  });

  it("names the controls the window has, by their own texts", () => {
    const [add, resize, properties, exporting, printing] = answers("en-US");
    expect(add).toContain("left sidebar");
    expect(add).not.toMatch(/drag on the canvas to create/);
    expect(resize).toContain("hold Shift to change width and height freely");
    expect(properties).toContain(`${enUS["props.properties"]} panel beside the left sidebar`);
    expect(exporting).toContain(`${enUS["header.export"]} button in the header`);
    expect(exporting).not.toMatch(/menu/i);
    for (const format of ["PNG", "PDF", "JSON"]) expect(exporting).toContain(format);
    expect(printing).toContain(`${enUS["header.print"]} button in the header`);
  });
});
