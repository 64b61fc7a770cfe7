// The names of the eleven kinds: the registry's list, which the shape record
// and everything that checks a stored type read.

/** The eleven kinds, in the order every list of kinds uses. */
export const SHAPE_TYPES = [
  "line",
  "geometry",
  "rectangle",
  "circle",
  "polygon",
  "text",
  "path-text",
  "image",
  "barcode",
  "qrcode",
  "table",
] as const;

export type ShapeType = (typeof SHAPE_TYPES)[number];

/** True when the value names one of the eleven kinds. */
export function isShapeType(value: unknown): value is ShapeType {
  return typeof value === "string" && (SHAPE_TYPES as readonly string[]).includes(value);
}
