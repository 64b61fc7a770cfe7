// Small geometry shared by the canvas modules.

/** A point in label px (or screen px where said). */
export interface Point {
  x: number;
  y: number;
}

/** The value limited to lower ... upper. */
export function clamp(value: number, lower: number, upper: number): number {
  return Math.min(upper, Math.max(lower, value));
}
