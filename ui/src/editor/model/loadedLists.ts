// The list fields of a record being loaded. A stored list is kept only when
// it holds finite numbers within the loaded bound in the shape its kind
// needs; otherwise the kind's default takes its place. A table's counts,
// lengths and box are made to agree, so that saving and reopening gives the
// same table.
import { LOADED_NUMBER_LIMIT, MIN_BOX_SIZE, readNumber } from "./fieldRule";
import { kindTrait } from "./kinds";

type Members = Record<string, unknown>;

/** Most rows or columns a table gets when its lengths are refused (the panels' bound). */
const MAX_TABLE_LINES = 20;

const positiveLengths = (list: number[]) => list.length > 0 && list.every((length) => length > 0);

// What each numeric list must look like to be kept.
const listRules: Readonly<Record<string, (list: number[]) => boolean>> = {
  strokeDash: (list) => list.length === 2 && list.every((length) => length >= 0),
  points: (list) => list.length % 2 === 0,
  rowHeights: positiveLengths,
  colWidths: positiveLengths,
};

const listFields = Object.keys(listRules);

// The entries of a list read as numbers, or undefined when it is no list or one entry gives no
// finite number within the loaded bound.
function numberList(value: unknown): number[] | undefined {
  if (!Array.isArray(value)) return undefined;
  const numbers: number[] = [];
  for (const entry of value) {
    const number = readNumber(entry);
    if (number === undefined || Math.abs(number) > LOADED_NUMBER_LIMIT) return undefined;
    numbers.push(number);
  }
  return numbers;
}

// The stored list of a field when it passes its rule, else undefined.
function acceptedList(field: string, value: unknown): number[] | undefined {
  const list = numberList(value);
  return list && listRules[field](list) ? list : undefined;
}

// A stored count of rows or columns when it is a whole number of at least 1.
function storedCount(source: Members, field: string): number | undefined {
  if (!Object.hasOwn(source, field)) return undefined;
  const count = readNumber(source[field]);
  return count !== undefined && Number.isInteger(count) && count >= 1 ? count : undefined;
}

// Makes one axis of a table agree: its count, its lengths and the box side they add up to.
// True when stored lengths or a stored count could not be kept.
function fitTableAxis(record: Members, source: Members, defaults: Members, count: string, lengths: string, side: string): boolean {
  const stored = storedCount(source, count);
  const list = acceptedList(lengths, source[lengths]);
  const sum = list?.reduce((total, length) => total + length, 0);
  if (list && sum !== undefined && sum >= MIN_BOX_SIZE && (stored === undefined || stored === list.length)) {
    record[lengths] = list;
    record[count] = list.length;
    record[side] = sum;
    return false;
  }
  // No usable lengths: the box keeps its size and is shared out evenly
  // (the side is then their sum, so that reading the table again keeps it).
  const lines = Math.min(stored ?? (list ? list.length : (defaults[count] as number)), MAX_TABLE_LINES);
  const share = (record[side] as number) / lines;
  const shares = Array.from({ length: lines }, () => share);
  record[lengths] = shares;
  record[count] = lines;
  record[side] = shares.reduce((total, length) => total + length, 0);
  const countKept = !Object.hasOwn(source, count) || stored === lines;
  return Object.hasOwn(source, lengths) || !countKept;
}

/**
 * A record's own copy of a default value: the kinds' defaults are shared, so
 * a list or member object taken from them is copied (a plain copy, much
 * cheaper than structuredClone for thousands of records).
 */
export function copyOfDefault<T>(value: T): T {
  if (value === null || typeof value !== "object") return value;
  if (Array.isArray(value)) return value.map(copyOfDefault) as T;
  if (Object.getPrototypeOf(value) !== Object.prototype) return structuredClone(value);
  const copy: Members = {};
  for (const [key, member] of Object.entries(value)) copy[key] = copyOfDefault(member);
  return copy as T;
}

/**
 * Puts the kind's default in place of every list field whose stored value is
 * refused, and for a table derives its box from its lengths (or its lengths
 * from its box when they are refused). `defaults` are the kind's shared
 * defaults: what is taken from them is copied. True when a stored list (or
 * a table's count) could not be kept.
 */
export function settleListFields(record: Members, source: Members, defaults: Members): boolean {
  let changed = false;
  for (const field of listFields) {
    if (!Object.hasOwn(defaults, field)) continue;
    const kept = acceptedList(field, record[field]);
    if (kept === undefined && Object.hasOwn(source, field)) changed = true;
    record[field] = kept ?? copyOfDefault(defaults[field]);
  }
  if (kindTrait(record.type, "sizedByGrid") !== true) return changed;
  const rowsChanged = fitTableAxis(record, source, defaults, "rows", "rowHeights", "height");
  const colsChanged = fitTableAxis(record, source, defaults, "cols", "colWidths", "width");
  return changed || rowsChanged || colsChanged;
}
