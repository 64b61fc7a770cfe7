// The default records that every kind builds on. They are shared constants:
// frozen, so a caller that wants to change one has to copy it first.
import type { ShapeDefaults, TableCell } from "./shape";

/** Freezes a record and everything inside it, so shared defaults cannot drift. */
export function deepFreeze<T>(value: T): T {
  if (value !== null && typeof value === "object" && !Object.isFrozen(value)) {
    Object.freeze(value);
    for (const inner of Object.values(value)) deepFreeze(inner);
  }
  return value;
}

/** Fields of every kind that have a default of their own. */
export const baseShapeDefaults: ShapeDefaults = deepFreeze({
  x: 0,
  y: 0,
  width: 50,
  height: 50,
  rotation: 0,
  opacity: 1,
  fill: "transparent",
  stroke: "#000000",
  strokeWidth: 1,
  hasStrokeDash: false,
  strokeDash: [5, 5],
  visible: true,
  locked: false,
});

/** Font fields of text, path-text, barcode and table. */
export const fontDefaults: ShapeDefaults = deepFreeze({
  fontSize: 12,
  fontFamily: "Arial",
  bold: false,
  italic: false,
  underline: false,
  strikethrough: false,
  textTransform: "none",
});

/** Style a table cell has when neither it nor its table says otherwise. */
export const tableCellDefaults: Readonly<Required<Omit<TableCell, "text" | "fill">>> = deepFreeze({
  fontSize: 12,
  fontFamily: "Arial",
  bold: false,
  italic: false,
  underline: false,
  strikethrough: false,
  textTransform: "none",
  horizontalAlign: "center",
  verticalAlign: "middle",
});
