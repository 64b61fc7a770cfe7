// The step buttons of a number field: what the next value is, or none when
// the step would leave the bounds.

type Readable = string | number | undefined | null;

/** A prop read as a number: text through parseFloat, a number as itself, anything else as `absent`. */
function readNumber(value: Readable, absent: number): number {
  if (typeof value === "number") return value;
  if (typeof value === "string") return Number.parseFloat(value);
  return absent;
}

export interface StepLimits {
  value: Readable;
  step?: Readable;
  min?: Readable;
  max?: Readable;
}

/**
 * The value after one press of up (+1) or down (-1), as its shortest decimal
 * text, or null when it falls outside min..max. A bound that does not read as
 * a number blocks every step; nothing is rounded.
 */
export function steppedValue({ value, step, min, max }: StepLimits, direction: 1 | -1): string | null {
  const current = readNumber(value, 0);
  const readStep = readNumber(step, 1);
  const by = readStep === 0 || Number.isNaN(readStep) ? 1 : readStep;
  const next = (Number.isNaN(current) ? 0 : current) + direction * by;
  const upper = max === undefined || max === null ? Infinity : readNumber(max, Infinity);
  const lower = min === undefined || min === null ? -Infinity : readNumber(min, -Infinity);
  if (!(lower <= next && next <= upper)) return null;
  return String(next);
}

/** The first width (`w-`) and height (`h-`) classes, optionally `!`-prefixed, and the classes without any of them. */
export function splitSizeClasses(className: string | undefined): { width?: string; height?: string; rest: string } {
  const classes = (className ?? "").split(/\s+/).filter(Boolean);
  const isSize = (prefix: string) => (cls: string) => cls.replace(/^!/, "").startsWith(prefix);
  return {
    width: classes.find(isSize("w-")),
    height: classes.find(isSize("h-")),
    rest: classes.filter((cls) => !isSize("w-")(cls) && !isSize("h-")(cls)).join(" "),
  };
}
