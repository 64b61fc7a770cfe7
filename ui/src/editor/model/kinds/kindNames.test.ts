// Each kind lives in its registry (this folder) and its folder of shapes/:
// the rest of the page asks the kinds' traits and never names a kind. This
// reads every source file outside those places and fails on a kind's name
// written as a string.
import { describe, expect, it } from "vitest";
import { SHAPE_TYPES } from "./kindNames";

// Every source file of the page, its text by its path from this folder.
const sources = import.meta.glob<string>("../../../**/*.{ts,tsx}", { query: "?raw", import: "default", eager: true });

/** Where kinds are named by right: the registry and the shapes' folders. */
const kindPlaces = [/^editor\/model\/kinds\//, /^editor\/shapes\//];
const isTest = (path: string) => /\.test\.tsx?$/.test(path);

/**
 * Words the kinds share with other vocabularies, where they mean those: the
 * label's own outline, an input's type, a path text's style, a table cell's
 * field. Each holds for the files named and, when given, only right after
 * the text `after` on the same line.
 */
const otherMeanings: { files: RegExp; words: string[]; after?: RegExp; why: string }[] = [
  {
    files:
      /^(editor\/model\/(labelGlobals|labelSettings)\.ts|editor\/canvas\/furniture\/(labelFurniture\.ts|LabelFurniture\.tsx)|frame\/(sizebar\/labelSize\.ts|sizebar\/SizeZoomBar\.tsx|currentLabelSettings\.ts|startupGlobals\.ts)|dialogs\/(export\/designFile\.ts|open\/designImport\.ts|open\/openDialogStore\.ts|setup\/LabelSetupDialog\.tsx))$/,
    words: ["rectangle", "circle"],
    why: "the label's outline",
  },
  { files: /\.tsx$/, words: ["text"], after: /\btype=$/, why: "an input's type" },
  { files: /^editor\/model\/shape\.ts$/, words: ["circle"], after: /pathStyle: $/, why: "a path text's style" },
  { files: /^panels\/properties\/PathTextSection\.tsx$/, words: ["circle"], after: /value: $/, why: "a path text's style" },
  { files: /^editor\/model\/(sharedDefaults|tableCells)\.ts$/, words: ["text"], after: /Omit<TableCell, $/, why: "a table cell's field" },
];

/** A path from this folder as a path from the source root. */
function fromSourceRoot(path: string): string {
  const parts = ["editor", "model", "kinds"];
  for (const part of path.split("/")) {
    if (part === "..") parts.pop();
    else if (part !== ".") parts.push(part);
  }
  return parts.join("/");
}

// Comments and strings in one pass, so that quotes inside comments and
// comment marks inside strings are read as what they are.
const commentOrString = /\/\*[\s\S]*?\*\/|\/\/[^\n]*|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'|`(?:\\.|[^`\\])*`/g;

/** Each kind's name written as a string in a file's text, with its line and what precedes it there. */
function kindNamesIn(text: string): { line: number; name: string; before: string }[] {
  const kinds = new Set<string>(SHAPE_TYPES);
  const found: { line: number; name: string; before: string }[] = [];
  for (const match of text.matchAll(commentOrString)) {
    const token = match[0];
    if (token.startsWith("/")) continue;
    const name = token.slice(1, -1);
    if (!kinds.has(name)) continue;
    const start = match.index ?? 0;
    const lineStart = text.lastIndexOf("\n", start - 1) + 1;
    found.push({ line: text.slice(0, start).split("\n").length, name, before: text.slice(lineStart, start) });
  }
  return found;
}

describe("the kinds' names", () => {
  it("finds a kind's name in a string, not in a comment or as part of a longer text", () => {
    const text = ['// a "text" here is a comment', 'const key = "type.text";', "if (shape.type === 'line') draw();", "addShape(`qrcode`);"].join("\n");
    expect(kindNamesIn(text)).toEqual([
      { line: 3, name: "line", before: "if (shape.type === " },
      { line: 4, name: "qrcode", before: "addShape(" },
    ]);
  });

  it("are read from the whole source tree", () => {
    const files = Object.keys(sources).map(fromSourceRoot);
    expect(files).toEqual(expect.arrayContaining(["panels/sidebar/Sidebar.tsx", "editor/model/shape.ts", "editor/model/kinds/index.ts", "main.tsx"]));
  });

  it("appear outside the kinds' registry and the shapes' folders only where they mean something else", () => {
    const misplaced: string[] = [];
    for (const [path, text] of Object.entries(sources)) {
      const file = fromSourceRoot(path);
      if (isTest(file) || kindPlaces.some((place) => place.test(file))) continue;
      for (const { line, name, before } of kindNamesIn(text)) {
        const other = otherMeanings.some((meaning) => meaning.files.test(file) && meaning.words.includes(name) && (meaning.after?.test(before) ?? true));
        if (!other) misplaced.push(`${file}:${line}: "${name}"`);
      }
    }
    expect(misplaced).toEqual([]);
  });
});
