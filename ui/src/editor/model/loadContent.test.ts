import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from "vitest";
import { validate as isUuid, version as uuidVersion } from "uuid";
import bareList from "./fixtures/bareList.json";
import designFile from "./fixtures/designFile.json";
import olderDesign from "./fixtures/olderDesign.json";
import storedStage from "./fixtures/storedStage.json";
import { shapeDefaults, shapeKinds } from "./kinds";
import { contentRecords, convertRecords, loadContent } from "./loadContent";

let warn: MockInstance;
let error: MockInstance;
beforeEach(() => {
  warn = vi.spyOn(console, "warn").mockImplementation(() => {});
  error = vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

const logged = (spy: MockInstance) => spy.mock.calls.map((call) => String(call[0]));
const isV4 = (id: unknown) => typeof id === "string" && isUuid(id) && uuidVersion(id) === 4;

describe("loadContent over stored and exported designs", () => {
  it("loads a stored stage as its records, bottom first, with every field", () => {
    const shapes = loadContent(storedStage);
    const nodes = storedStage.children[0].children;
    expect(shapes).toEqual(nodes.map((node) => node.attrs));
    expect(Object.keys(shapes[1])).toEqual(Object.keys(nodes[1].attrs));
    expect(logged(warn)).toEqual([
      "loadContent: Attempting to extract shapes from Konva stage structure",
      "loadContent: Processing Konva stage JSON format",
    ]);
  });

  it("loads an exported design file: furniture and id-less nodes skipped, records completed", () => {
    const [table, qr, ...rest] = loadContent(designFile);
    expect(rest).toEqual([]);
    expect(table).toEqual({
      ...shapeDefaults("table"),
      id: "tbl",
      name: "type.table 1",
      x: 90,
      y: 50,
      width: 70,
      height: 25,
      rows: 1,
      cols: 2,
      rowHeights: [25],
      colWidths: [30, 40],
      cells: [[{ text: "Lot" }, { text: 42, bold: true }]],
    });
    expect(qr).toMatchObject({ id: "qr", name: "qr", type: "qrcode", visible: false, level: "M", strokeWidth: 0 });
  });

  it("loads a bare list, dropping what is no shape or of no kind", () => {
    const shapes = loadContent(bareList);
    expect(shapes.map((shape) => shape.type)).toEqual(["circle", "rectangle", "line", "rectangle"]);
    const [circle, plain, line, blank] = shapes;
    expect(circle).toMatchObject({ x: 20, y: 10, width: 50, height: 50 });
    expect(isV4(circle.id)).toBe(true);
    expect(circle.name).toBe(circle.id);
    expect(plain).toMatchObject({ id: "plain", width: 2.01, height: 50, rotation: 0, text: 5 });
    expect(line).toMatchObject({ width: 80, height: 50 });
    expect(blank).toMatchObject({ id: "blank", type: "rectangle", name: "blank" });
    expect(logged(warn)).toEqual([
      "loadContent: Unknown shape type at index 3:",
      "loadContent: Skipping invalid shape at index 4:",
    ]);
  });

  it("completes the records of an older design without version from their kind's defaults", () => {
    const [text, picture] = loadContent(olderDesign);
    expect(text).toEqual({ ...shapeDefaults("text"), id: "old-text", name: "Title", x: 100, y: 30, width: 120, height: 20, text: "Hello" });
    expect(picture).toEqual({ ...shapeDefaults("image"), id: "old-pic", name: "old-pic", x: 40, y: 40, width: 60, height: 60, src: "https://example.com/logo.png" });
  });

  it("gives every completed record lists of its own", () => {
    const [first, second] = loadContent([{ type: "geometry" }, { type: "geometry", points: "none" }]);
    expect(first.points).toEqual(shapeDefaults("geometry").points);
    expect(second.points).toEqual(shapeDefaults("geometry").points);
    (first.points as number[]).push(1);
    expect(second.points).toEqual(shapeDefaults("geometry").points);
    expect(Object.isFrozen(second.points)).toBe(false);
  });

  it.each<[string, unknown]>([
    ["version 1", 1],
    ["version 2.5", 2.5],
    ["a version that reads as no number", "v1"],
  ])("returns the records of a design with %s untouched", (_, version) => {
    const record = { type: "circle", x: "7" };
    const shapes = loadContent({ version, designContent: [record] });
    expect(shapes).toHaveLength(1);
    expect(shapes[0]).toBe(record);
  });

  it.each<[string, unknown]>([
    ["version 0", 0],
    ["version null", null],
    ["an empty version", ""],
    ["version 0.5", 0.5],
  ])("completes the records of a design with %s", (_, version) => {
    const [shape] = loadContent({ version, designContent: [{ type: "circle", x: "7" }] });
    expect(shape).toMatchObject({ x: 7, width: 50 });
  });

  it("takes the children of an object without attrs as the list of records", () => {
    const shapes = loadContent({ children: [{ id: "a", type: "polygon", sides: "6" }] });
    expect(shapes).toMatchObject([{ id: "a", type: "polygon", sides: 6 }]);
  });

  it("takes the shapes of every layer, the first layer's first", () => {
    const node = (id: string) => ({ className: "Rect", attrs: { id, type: "rectangle" } });
    const stage = {
      className: "Stage",
      attrs: {},
      children: [
        { className: "Layer", children: [node("a"), { className: "Rect", attrs: { type: "circle" } }, node("b")] },
        { className: "Group", children: [node("hidden-in-group")] },
        { className: "Layer" },
        { className: "Layer", children: [node("canvas-border"), node("c")] },
      ],
    };
    expect(loadContent(stage).map((shape) => shape.id)).toEqual(["a", "b", "c"]);
  });
});

describe("loadContent over garbage", () => {
  it.each<[string, unknown, string | undefined, string | undefined]>([
    ["undefined", undefined, "loadContent: No content data provided", undefined],
    ["null", null, "loadContent: No content data provided", undefined],
    ["false", false, "loadContent: No content data provided", undefined],
    ["0", 0, "loadContent: No content data provided", undefined],
    ["the empty text", "", "loadContent: No content data provided", undefined],
    ["a text", "garbage", undefined, "loadContent: Invalid content format, expected array or object with designContent/children:"],
    ["a number", 42, undefined, "loadContent: Invalid content format, expected array or object with designContent/children:"],
    ["a designContent object", { designContent: {} }, undefined, "loadContent: Invalid content format, expected array or object with designContent/children:"],
    ["a designContent text", { designContent: "[]" }, undefined, "loadContent: Invalid content format, expected array or object with designContent/children:"],
    ["an empty object", {}, undefined, undefined],
    ["an empty list", [], undefined, undefined],
    ["an empty stage", { className: "Stage", attrs: {}, children: [{ className: "Layer", attrs: {}, children: [] }] }, "loadContent: Attempting to extract shapes from Konva stage structure", undefined],
    ["a stage whose layers are garbage", { attrs: {}, children: [null, 3, { className: "Layer", children: "x" }] }, "loadContent: Attempting to extract shapes from Konva stage structure", undefined],
  ])("gives an empty list for %s", (_, content, warning, failure) => {
    expect(loadContent(content)).toEqual([]);
    if (warning) expect(logged(warn)[0]).toBe(warning);
    if (failure) expect(logged(error)).toEqual([failure]);
    else expect(error).not.toHaveBeenCalled();
  });

  it("drops elements that are no records and keeps the others", () => {
    const shapes = loadContent([null, 3, [1, 2], { type: 5 }, { id: "ok" }]);
    expect(shapes.map((shape) => shape.id)).toEqual(["ok"]);
    expect(logged(warn)).toEqual([
      "loadContent: Skipping invalid shape at index 0:",
      "loadContent: Skipping invalid shape at index 1:",
      "loadContent: Skipping invalid shape at index 2:",
      "loadContent: Unknown shape type at index 3:",
    ]);
  });

  it("drops an element whose members cannot be read, with an error line", () => {
    const hostile = { type: "circle" };
    Object.defineProperty(hostile, "x", { enumerable: true, get: () => { throw new Error("no x"); } });
    expect(loadContent([hostile, { id: "kept" }]).map((shape) => shape.id)).toEqual(["kept"]);
    expect(logged(error)).toEqual(["loadContent: Error processing shape at index 0:"]);
  });

  it("gives complete finite records whatever the numbers say", () => {
    const [shape] = loadContent([
      { type: "rectangle", x: NaN, y: Infinity, width: -Infinity, height: "1e400", opacity: {}, rotation: [] },
    ]);
    for (const field of ["x", "y", "width", "height", "opacity", "rotation"]) {
      expect(Number.isFinite(shape[field])).toBe(true);
    }
    expect(shape).toMatchObject({ x: 0, y: 0, width: 50, height: 50, opacity: 1, rotation: 0 });
  });

  it("keeps a table's box when its lengths are not numbers", () => {
    const [table] = loadContent([{ type: "table", width: 90, colWidths: ["10", "20"], rowHeights: [10, "x"] }]);
    expect(table).toMatchObject({ width: 30, height: 60 });
  });

  it("loads a long list of records", () => {
    const list = Array.from({ length: 20_000 }, (_, n) => ({ id: `s${n}`, type: "rectangle", x: n }));
    const shapes = loadContent(list);
    expect(shapes).toHaveLength(20_000);
    expect(shapes[19_999]).toMatchObject({ id: "s19999", x: 19_999, width: 50 });
  });
});

// Loads one record from a JSON text, as a stored design reaches the loader.
const loadOne = (json: string) => {
  const shapes = loadContent(JSON.parse(`[${json}]`));
  expect(shapes).toHaveLength(1);
  return shapes[0];
};

// What every loaded record must be, whatever it was stored as.
function expectSound(shape: Record<string, unknown>) {
  expect(Object.getPrototypeOf(shape)).toBe(Object.prototype);
  expect(() => String(shape)).not.toThrow();
  const defaults = shapeDefaults(shape.type);
  for (const [field, value] of Object.entries(defaults)) {
    if (typeof value === "number") expect(Number.isFinite(shape[field]), field).toBe(true);
  }
  const dash = shape.strokeDash as number[];
  expect(dash).toHaveLength(2);
  expect(dash.every((length) => Number.isFinite(length) && length >= 0)).toBe(true);
  if (shape.type === "geometry") {
    const points = shape.points as number[];
    expect(points.length % 2).toBe(0);
    expect(points.every(Number.isFinite)).toBe(true);
  }
  if (shape.type === "table") {
    const sum = (list: unknown) => (list as number[]).reduce((total, length) => total + length, 0);
    expect(shape.rowHeights).toHaveLength(shape.rows as number);
    expect(shape.colWidths).toHaveLength(shape.cols as number);
    expect(sum(shape.rowHeights)).toBe(shape.height);
    expect(sum(shape.colWidths)).toBe(shape.width);
  }
  // Saving and reopening gives the same record.
  expect(loadContent(JSON.parse(JSON.stringify([shape])))).toEqual([shape]);
}

describe("loadContent over hostile stored records", () => {
  it.each<[string, string, Record<string, unknown>]>([
    ["a null __proto__ member", '{"type":"text","__proto__":null}', { type: "text", text: "Please enter text here" }],
    ["a __proto__ member holding fields", '{"type":"image","id":"p","__proto__":{"src":"x","extra":1}}', { src: "" }],
    ["a __proto__ member in a node's attrs", '{"attrs":{"type":"circle","__proto__":[1,2]}}', { type: "circle", width: 50 }],
    ["column widths that overflow or are texts", '{"type":"table","cols":2,"colWidths":[1e400,"x"]}', { cols: 2, width: 180, colWidths: [90, 90] }],
    ["row heights that are one number", '{"type":"table","rowHeights":-5}', { rows: 3, height: 60, rowHeights: [20, 20, 20] }],
    ["negative column widths", '{"type":"table","width":90,"colWidths":[-10,100]}', { cols: 3, width: 90, colWidths: [30, 30, 30] }],
    ["empty length lists", '{"type":"table","rows":2,"rowHeights":[],"colWidths":[]}', { rows: 2, rowHeights: [30, 30], cols: 3 }],
    ["lengths whose count disagrees", '{"type":"table","rows":2,"height":30,"rowHeights":[10,10,10]}', { rows: 2, height: 30, rowHeights: [15, 15] }],
    ["a box without lengths", '{"type":"table","width":80,"height":30}', { width: 80, height: 30, colWidths: [80 / 3, 80 / 3, 80 / 3], rowHeights: [10, 10, 10] }],
    ["lengths without counts", '{"type":"table","width":5,"colWidths":["12",8]}', { cols: 2, width: 20, colWidths: [12, 8] }],
    ["counts that are no whole numbers", '{"type":"table","rows":2.5,"cols":-1,"width":60,"height":40}', { rows: 3, cols: 3, colWidths: [20, 20, 20] }],
    ["a count beyond the panels' bound", '{"type":"table","rows":100000000,"height":200}', { rows: 20, height: 200 }],
    ["lengths that add up to almost nothing", '{"type":"table","colWidths":[0.5,0.5]}', { cols: 2, width: 180, colWidths: [90, 90] }],
    ["a dash that is a text", '{"type":"rectangle","strokeDash":"abc"}', { strokeDash: [5, 5] }],
    ["a dash of three lengths", '{"type":"line","strokeDash":[1,2,3]}', { strokeDash: [5, 5] }],
    ["a dash with a negative length", '{"type":"circle","strokeDash":[4,-4]}', { strokeDash: [5, 5] }],
    ["a dash given as texts", '{"type":"rectangle","strokeDash":["3"," 2 "]}', { strokeDash: [3, 2] }],
    ["points of odd count", '{"type":"geometry","points":[0,0,10]}', { points: [] }],
    ["points holding an object", '{"type":"geometry","points":[0,0,{},1]}', { points: [] }],
    ["points that are fine", '{"type":"geometry","points":[0,0,10,"5"]}', { points: [0, 0, 10, 5] }],
  ])("loads %s as a sound record", (_, json, expected) => {
    const shape = loadOne(json);
    expect(shape).toMatchObject(expected);
    expectSound(shape);
  });

  it("keeps list members of kinds that do not define them as they are", () => {
    expect(loadOne('{"type":"rectangle","points":"abc","colWidths":[-1]}')).toMatchObject({ points: "abc", colWidths: [-1] });
  });

  // A seeded mix of garbage over every field of every kind: each record must load sound.
  it("loads random garbage records of every kind as sound records", () => {
    let seed = 22;
    const random = () => ((seed = (seed * 1103515245 + 12345) % 2 ** 31) / 2 ** 31);
    const pick = <T,>(values: readonly T[]) => values[Math.floor(random() * values.length)];
    const garbage = [null, true, "", "abc", "12", -5, 0, 1e308, [], [1e308, 1e308], [3, -1], ["4", "6"], [1, 2, 3], {}, [null], "1e400"];
    const kinds = Object.keys(shapeKinds);
    const records = Array.from({ length: 200 }, (_, n) => {
      const type = pick(kinds);
      const record: Record<string, unknown> = { id: `g${n}`, type };
      for (const field of Object.keys(shapeDefaults(type))) {
        if (field !== "type" && random() < 0.5) record[field] = pick(garbage);
      }
      return record;
    });
    const shapes = loadContent(JSON.parse(JSON.stringify(records)));
    expect(shapes).toHaveLength(records.length);
    for (const shape of shapes) expectSound(shape);
  });
});

// Converts one element and tells whether it loaded as stated.
const convertOne = (element: unknown) => {
  const { shapes, changed } = convertRecords(contentRecords([element]));
  expect(shapes).toHaveLength(1);
  return { shape: shapes[0], changed: changed === 1 };
};

describe("what loading changes, counted for the user", () => {
  it.each<[string, unknown, boolean, Record<string, unknown>]>([
    // Conversions the rule makes of a value it reads are no change.
    ["a rectangle as saved", { id: "r", type: "rectangle", x: 20, y: 15, width: 60, height: 30 }, false, { x: 20 }],
    ["numbers given as texts", { id: "r", type: "circle", x: "20", y: " 10 " }, false, { x: 20, y: 10 }],
    ["a null position", { id: "r", type: "circle", x: null }, false, { x: 0 }],
    ["a line with the height the rule always refuses", { id: "l", type: "line", width: 80, height: 3 }, false, { height: 50 }],
    ["a member no kind defines", { id: "r", type: "rectangle", text: "kept" }, false, { text: "kept" }],
    ["a table whose width is not the sum of its columns", { id: "t", type: "table", width: 100, colWidths: [30, 40] }, false, { width: 70, cols: 2 }],
    ["a table without lengths", { id: "t", type: "table", width: 90, rows: 2 }, false, { colWidths: [30, 30, 30], rows: 2 }],
    ["numbers at their bounds", { id: "t", type: "text", x: -1e5, y: 1e5, fontSize: 1e4 }, false, { x: -1e5, y: 1e5, fontSize: 1e4 }],
    // A node without a kind becomes a rectangle: its text is no longer shown.
    ["a Konva Text node without a type", { className: "Text", attrs: { id: "k", text: "Hello", x: 5, y: 5, fontSize: 20 } }, true, { type: "rectangle", text: "Hello", width: 50 }],
    ["a record with an empty type", { id: "e", type: "" }, true, { type: "rectangle" }],
    // Values that fall back to the kind's default.
    ["an x past any label", { id: "r", type: "rectangle", x: 1e308 }, true, { x: 0 }],
    ["a y just past the bound", { id: "r", type: "rectangle", y: -100_001 }, true, { y: 0 }],
    ["a width past any label", { id: "r", type: "rectangle", width: 1e6 }, true, { width: 50 }],
    ["a font size past any label", { id: "t", type: "text", fontSize: 1e308 }, true, { fontSize: 12 }],
    ["a font size just past its bound", { id: "t", type: "barcode", fontSize: 10_001 }, true, { fontSize: 9 }],
    ["a rotation that is no number", { id: "r", type: "rectangle", rotation: "abc" }, true, { rotation: 0 }],
    ["an overflowing number as text", { id: "r", type: "rectangle", opacity: "1e400" }, true, { opacity: 1 }],
    ["a box side below the smallest", { id: "r", type: "rectangle", width: 0.5 }, true, { width: 2.01 }],
    ["a dash that is a text", { id: "r", type: "rectangle", strokeDash: "abc" }, true, { strokeDash: [5, 5] }],
    ["points past any label", { id: "g", type: "geometry", points: [0, 0, 1e308, 5] }, true, { points: [] }],
    ["column widths past any label", { id: "t", type: "table", colWidths: [1e6, 10] }, true, { colWidths: [60, 60, 60] }],
    ["row heights whose count disagrees", { id: "t", type: "table", rows: 2, rowHeights: [10, 10, 10] }, true, { rows: 2 }],
    ["a row count beyond the panels' bound", { id: "t", type: "table", rows: 100_000_000, height: 200 }, true, { rows: 20 }],
    ["a text at its bound", { id: "t", type: "text", text: "a".repeat(10_000) }, false, { text: "a".repeat(10_000) }],
    ["a text of a million characters", { id: "t", type: "text", text: "ab".repeat(500_000) }, true, { text: "ab".repeat(5_000) }],
    ["a code's text past the bound, cut before a character's second half", { id: "q", type: "qrcode", text: `${"a".repeat(9_999)}😀` }, true,
      { text: "a".repeat(9_999) }],
  ])("%s: changed %s", (_what, element, changed, expected) => {
    const loaded = convertOne(element);
    expect(loaded.changed).toBe(changed);
    expect(loaded.shape).toMatchObject(expected);
  });

  it("loads every kind as saved without a change, and again after a round trip", () => {
    const saved = Object.keys(shapeKinds).map((type, n) => ({ ...shapeDefaults(type), id: `s${n}`, name: `s${n}` }));
    const first = convertRecords(contentRecords(JSON.parse(JSON.stringify(saved))));
    expect(first.changed).toBe(0);
    const again = convertRecords(contentRecords(JSON.parse(JSON.stringify(first.shapes))));
    expect(again).toEqual(first);
  });

  it("counts the changed records of a list, the dropped ones being the caller's to count", () => {
    const records = contentRecords([
      { id: "ok", type: "circle" },
      { id: "far", type: "circle", x: 1e308 },
      { id: "untyped", x: 3 },
      { id: "odd", type: "sticker" },
      "not a shape",
    ]);
    const { shapes, changed } = convertRecords(records);
    expect(shapes.map((shape) => shape.id)).toEqual(["ok", "far", "untyped"]);
    expect(changed).toBe(2);
    expect(records.list).toHaveLength(5);
  });

  it("counts the nodes of a stage's layers that are no shape records, furniture aside", () => {
    const stage = {
      className: "Stage",
      attrs: {},
      children: [
        {
          className: "Layer",
          children: [
            { className: "Rect", attrs: { id: "a", type: "rectangle" } },
            { className: "Text", attrs: { text: "no id" } },
            { className: "Group", children: [] },
            { className: "Rect", attrs: { id: "canvas-background" } },
            { className: "Rect", attrs: { id: "canvas-border" } },
          ],
        },
      ],
    };
    const records = contentRecords(stage);
    expect(records.list).toHaveLength(1);
    expect(records.skipped).toBe(2);
  });

  it("changes nothing of records taken as stored but a text past its bound", () => {
    expect(convertRecords(contentRecords({ version: 1, designContent: [{ type: "circle", x: 1e308 }] })).changed).toBe(0);
    const long = convertRecords(contentRecords({ version: 1, designContent: [{ id: "t", type: "text", text: "a".repeat(20_000) }] }));
    expect([long.changed, (long.shapes[0].text as string).length]).toEqual([1, 10_000]);
  });
});
