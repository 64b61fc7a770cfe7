import { describe, expect, it } from "vitest";
import { layOutTextLines, type LineLayoutSettings, type TextLine } from "./textLines";

// Widths that grow with the characters taken, different per character, as a font's do.
const measure = (text: string) => Array.from(text).reduce((width, char) => width + 4 + (char.codePointAt(0)! % 5), 0);

// Konva's own search (its Text's line layout without an ellipsis), written out plainly: the reference.
function konvaLines(text: string, s: LineLayoutSettings): { lines: TextLine[]; textWidth: number } {
  const lines: TextLine[] = [];
  let textWidth = 0;
  let height = 0;
  const add = (line: string) => lines.push({ text: s.justify ? line.trim() : line, width: measure(s.justify ? line.trim() : line), lastInParagraph: false });
  const shouldWrap = s.wrap !== "none";
  const wrapAtWord = s.wrap !== "char" && shouldWrap;
  for (const paragraph of text.split("\n")) {
    let line = paragraph;
    let lineWidth = measure(line);
    if (s.fixedWidth && lineWidth > s.maxWidth) {
      while (line.length > 0) {
        let low = 0;
        let high = Array.from(line).length;
        let match = "";
        let matchWidth = 0;
        while (low < high) {
          const mid = (low + high) >>> 1;
          const substr = Array.from(line).slice(0, mid + 1).join("");
          const width = measure(substr);
          if (width <= s.maxWidth) {
            low = mid + 1;
            match = substr;
            matchWidth = width;
          } else high = mid;
        }
        if (!match) break;
        if (wrapAtWord) {
          const chars = Array.from(line);
          const matchChars = Array.from(match);
          const next = chars[matchChars.length];
          let wrapIndex: number;
          if ((next === " " || next === "-") && matchWidth <= s.maxWidth) wrapIndex = matchChars.length;
          else wrapIndex = Math.max(matchChars.lastIndexOf(" "), matchChars.lastIndexOf("-")) + 1;
          if (wrapIndex > 0) {
            low = wrapIndex;
            match = chars.slice(0, low).join("");
            matchWidth = measure(match);
          }
        }
        add(match.trimEnd());
        textWidth = Math.max(textWidth, matchWidth);
        height += s.lineHeightPx;
        if (!shouldWrap || (s.fixedHeight && height + s.lineHeightPx > s.maxHeight)) break;
        line = Array.from(line).slice(low).join("").trimStart();
        if (line.length > 0) {
          lineWidth = measure(line);
          if (lineWidth <= s.maxWidth) {
            add(line);
            height += s.lineHeightPx;
            textWidth = Math.max(textWidth, lineWidth);
            break;
          }
        }
      }
    } else {
      add(line);
      height += s.lineHeightPx;
      textWidth = Math.max(textWidth, lineWidth);
    }
    if (lines.length > 0) lines[lines.length - 1].lastInParagraph = true;
    if (s.fixedHeight && height + s.lineHeightPx > s.maxHeight) break;
  }
  return { lines, textWidth };
}

// A pseudo-random text of words, dashes, runs of spaces and line breaks.
function sampleText(seed: number, length: number): string {
  const pieces = ["a", "bb", "word", "lengthy", "x", " ", "  ", "-", "\n", "é", "漢字"];
  let state = seed;
  let text = "";
  while (text.length < length) {
    state = (state * 1103515245 + 12345) % 2147483648;
    text += pieces[state % pieces.length] + (state % 3 === 0 ? " " : "");
  }
  return text;
}

const settings = (overrides: Partial<LineLayoutSettings>): LineLayoutSettings => ({
  maxWidth: 60, fixedWidth: true, maxHeight: 0, fixedHeight: false, lineHeightPx: 12, wrap: "word", justify: false, ...overrides,
});

describe("layOutTextLines", () => {
  const cases: [string, Partial<LineLayoutSettings>][] = [
    ["words in a box", {}],
    ["characters in a box", { wrap: "char" }],
    ["no wrap in a box: cut at its width", { wrap: "none" }],
    ["no width", { fixedWidth: false }],
    ["a box narrower than a character", { maxWidth: 3 }],
    ["a wide box", { maxWidth: 400 }],
    ["a box of three lines", { fixedHeight: true, maxHeight: 40 }],
    ["justified", { justify: true, maxWidth: 90 }],
  ];
  it.each(cases)("gives Konva's lines: %s", (_, overrides) => {
    for (let seed = 1; seed <= 40; seed++) {
      const text = sampleText(seed, 20 + seed * 7);
      expect(layOutTextLines(text, settings(overrides), measure, (p) => Array.from(p))).toEqual(konvaLines(text, settings(overrides)));
    }
  });

  it("lays out a long paragraph in a narrow box with measures that grow with its length, not its square", () => {
    let measured = 0;
    const counting = (text: string) => {
      measured += text.length;
      return measure(text);
    };
    const text = sampleText(7, 20_000).replaceAll("\n", " ");
    layOutTextLines(text, settings({ maxWidth: 40 }), counting, (p) => Array.from(p));
    expect(measured).toBeLessThan(40 * text.length);
  });
});
