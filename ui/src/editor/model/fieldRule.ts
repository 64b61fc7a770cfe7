// The numeric-field rule: how a value from outside (a panel, a file) may
// enter a field of a shape record. Fields whose kind default is a number
// only ever hold finite numbers; everything else is taken as it comes.
import { shapeDefaults, shapeKindOf } from "./kinds";

/** Smallest width or height a box may have once a value has passed the rule. */
export const MIN_BOX_SIZE = 2.01;

// A decimal number with optional sign, fraction and exponent; hexadecimal,
// binary and octal forms are not decimal and so are refused.
const decimalNumber = /^[+-]?(\d+\.?\d*|\.\d+)(e[+-]?\d+)?$/i;

/**
 * Reads a value as a number: numbers stay, decimal texts (blanks around
 * allowed) give their number, blank texts, false and null give 0, true gives
 * 1. Anything that gives no finite number yields undefined.
 */
export function readNumber(value: unknown): number | undefined {
  let result: number;
  if (typeof value === "number") result = value;
  else if (typeof value === "boolean") result = value ? 1 : 0;
  else if (value === null) result = 0;
  else if (typeof value === "string") {
    const trimmed = value.trim();
    if (trimmed === "") result = 0;
    else if (decimalNumber.test(trimmed)) result = Number(trimmed);
    else return undefined;
  } else return undefined;
  return Number.isFinite(result) ? result : undefined;
}

/**
 * Largest size a loaded number may have, in canvas px for lengths and
 * positions: far beyond any label (200 mm is 756 px). A stored number past it
 * can only come from a broken or hostile file.
 */
export const LOADED_NUMBER_LIMIT = 1e5;

// Fields whose bound is tighter than LOADED_NUMBER_LIMIT.
const loadedNumberLimits: Readonly<Record<string, number>> = { fontSize: 1e4 };

/** Whether a loaded number of the field lies within its bound (as a size, whatever its sign). */
export function isWithinLoadBound(field: string, number: number): boolean {
  return Math.abs(number) <= (loadedNumberLimits[field] ?? LOADED_NUMBER_LIMIT);
}

/**
 * Most characters (UTF-16 units) a shape's text may have: a label holds far
 * fewer, and laying out and drawing a text takes time that grows with it, so
 * a longer text from a file, a stored label or a paste is cut here.
 */
export const TEXT_LENGTH_LIMIT = 10_000;

/** The text cut to `limit` characters (TEXT_LENGTH_LIMIT unless given), never between the two halves of a character. */
export function cutToTextLimit(text: string, limit: number = TEXT_LENGTH_LIMIT): string {
  if (text.length <= limit) return text;
  const last = text.charCodeAt(limit - 1);
  return text.slice(0, last >= 0xd800 && last <= 0xdbff ? limit - 1 : limit);
}

/** What the rule makes of one incoming value: the value to store, or a refusal. */
export type FieldVerdict = { accepted: true; value: unknown } | { accepted: false };

const refused: FieldVerdict = { accepted: false };

/** The number a numeric field takes from an incoming value (a box side raised to the smallest), or undefined. */
export function takenNumber(field: string, value: unknown): number | undefined {
  const number = readNumber(value);
  if (number === undefined) return undefined;
  return (field === "width" || field === "height") && number < MIN_BOX_SIZE ? MIN_BOX_SIZE : number;
}

/** The rule of one kind, looked up once for a record's many fields. */
export function fieldRuleOf(type: unknown): (field: string, value: unknown) => FieldVerdict {
  const refusedFields = shapeKindOf(type)?.refusedFields ?? [];
  const defaults = shapeDefaults(type);
  return (field, value) => {
    if (refusedFields.includes(field)) return refused;
    if (typeof defaults[field] !== "number") return { accepted: true, value };
    const number = takenNumber(field, value);
    return number === undefined ? refused : { accepted: true, value: number };
  };
}

/** Applies the rule to one incoming field of a shape of the given kind. */
export function applyFieldRule(type: unknown, field: string, value: unknown): FieldVerdict {
  return fieldRuleOf(type)(field, value);
}
