// The names, keys and search texts a saved label is given.
import { FALLBACK_SIZE_MM, globalNumber, labelGlobals, labelTypeGlobal } from "../../editor/model/labelGlobals";
import type { StageSize } from "../../editor/model/stageJson";
import { kindTrait } from "../../editor/model/kinds";
import { shapeSizeName } from "../../editor/model/labelMetrics";
import type { Shape } from "../../editor/model/shape";

const KEY_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
export const DESIGN_KEY_LENGTH = 10;

// A size global as a number; 50 when it is none.
function sizeGlobal(value: unknown): number {
  return typeof value === "number" && !Number.isNaN(value) ? value : FALLBACK_SIZE_MM;
}

/** The label's name made of its shape and size, such as rectangle_60x30. */
export function defaultLabelName(): string {
  const globals = labelGlobals();
  return shapeSizeName(labelTypeGlobal(), sizeGlobal(globals.labelWidth), sizeGlobal(globals.labelHeight));
}

/** Whether a name is one that defaultLabelName makes, of any shape and size. */
export function isShapeSizeName(name: string): boolean {
  return /^[a-z]+_\d+(?:\.\d+)?x\d+(?:\.\d+)?$/.test(name);
}

/** A fresh key of 10 letters and digits, each drawn with equal chance. */
export function generateDesignKey(random: () => number = Math.random): string {
  let key = "";
  for (let i = 0; i < DESIGN_KEY_LENGTH; i++) {
    key += KEY_ALPHABET[Math.min(KEY_ALPHABET.length - 1, Math.floor(random() * KEY_ALPHABET.length))];
  }
  return key;
}

/** The lower-cased texts and values of text, barcode and QR shapes, each once, joined by spaces. */
export function buildLabelDescription(shapes: readonly unknown[]): string {
  // A set keeps the order of first appearance and finds repeats without a search.
  const words = new Set<string>();
  const add = (value: unknown) => {
    if (typeof value === "string" && value !== "") words.add(value.toLowerCase());
  };
  for (const record of shapes) {
    if (typeof record !== "object" || record === null) continue;
    const fields = record as { type?: unknown; text?: unknown; value?: unknown };
    if (typeof fields.type !== "string" || kindTrait(fields.type, "describesLabel") !== true) continue;
    add(fields.text);
    if ("value" in fields) add(fields.value);
  }
  return [...words].join(" ");
}

/** The label row's fields that come from the globals: sizes in mm, shape and margin. */
export function labelRowFields() {
  const globals = labelGlobals();
  return {
    width: globalNumber(globals.labelWidth, FALLBACK_SIZE_MM),
    height: globalNumber(globals.labelHeight, FALLBACK_SIZE_MM),
    shape_type: labelTypeGlobal(),
    margin: globalNumber(globals.labelMargin, 0),
  };
}

/** What a saved design is made of, to tell afterwards whether it changed meanwhile. */
export interface DesignSnapshot {
  shapes: readonly Shape[];
  size: StageSize;
  name: unknown;
  row: ReturnType<typeof labelRowFields>;
}

export function takeDesignSnapshot(shapes: readonly Shape[], size: StageSize): DesignSnapshot {
  return { shapes, size: { width: size.width, height: size.height }, name: labelGlobals().labelName, row: labelRowFields() };
}

/** Whether the document still is what the snapshot saw (the shapes list is replaced on every change). */
export function sameDesign(before: DesignSnapshot, shapes: readonly Shape[], size: StageSize): boolean {
  const row = labelRowFields();
  return (
    before.shapes === shapes &&
    before.size.width === size.width &&
    before.size.height === size.height &&
    before.name === labelGlobals().labelName &&
    (Object.keys(row) as (keyof typeof row)[]).every((key) => row[key] === before.row[key])
  );
}
