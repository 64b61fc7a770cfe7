// The flat shape record shared by the store, the canvas, the panels and the
// stored design. Records coming from files may lack fields or carry values
// of other types than declared here; readers that must not fail use the
// helpers of this folder (shapeText, loadableImageSrc) instead of trusting
// the declared type.

import type { ShapeType } from "./kinds/kindNames";

export { SHAPE_TYPES, isShapeType, type ShapeType } from "./kinds/kindNames";

export type TextTransform = "none" | "uppercase" | "lowercase" | "capitalize";
export type HorizontalAlign = "left" | "center" | "right";
export type VerticalAlign = "top" | "middle" | "bottom";

/** One cell of a table; every field but `text` may be absent. */
export interface TableCell {
  text?: unknown;
  fontSize?: number;
  fontFamily?: string;
  bold?: boolean;
  italic?: boolean;
  underline?: boolean;
  strikethrough?: boolean;
  textTransform?: TextTransform;
  horizontalAlign?: HorizontalAlign;
  verticalAlign?: VerticalAlign;
  /** Text colour of the cell; absent lets the table decide. */
  fill?: string;
}

/** Fields every kind has (positions and lengths in canvas px, angles in degrees). */
export interface BaseShapeFields {
  x: number;
  y: number;
  width: number;
  height: number;
  rotation: number;
  opacity: number;
  fill: string;
  stroke: string;
  strokeWidth: number;
  hasStrokeDash: boolean;
  strokeDash: number[];
  visible: boolean;
  locked: boolean;
}

/** Font fields of text, path-text, barcode and table. */
export interface FontFields {
  fontSize: number;
  fontFamily: string;
  bold: boolean;
  italic: boolean;
  underline: boolean;
  strikethrough: boolean;
  textTransform: TextTransform;
}

/** The kind-specific fields of all kinds, side by side in one flat record. */
export interface KindFields extends FontFields {
  hasFill: boolean;
  hasStrokeWidth: boolean;
  // line
  lineCap: "square" | "butt" | "round";
  hasArrow: boolean;
  arrowSize: number;
  // geometry
  points: number[];
  // rectangle
  cornerRadius: number;
  // polygon
  sides: number;
  // text, path-text, barcode, qrcode; a file may hold a number here
  text: unknown;
  letterSpacing: number;
  lineHeight: number;
  horizontalAlign: string;
  verticalAlign: string;
  wrap: "none" | "word" | "char";
  // path-text
  pathStyle: "circle" | "wave";
  pathStyleWaveCycles: number;
  pathOffset: number;
  // image
  src: string;
  horizontalFlip: boolean;
  verticalFlip: boolean;
  hasCrop: boolean;
  originalWidth: number;
  originalHeight: number;
  cropLeft: number;
  cropTop: number;
  cropRight: number;
  cropBottom: number;
  // barcode
  format: string;
  flat: boolean;
  displayValue: boolean;
  textMargin: number;
  textAlign: string;
  // qrcode
  level: "L" | "M" | "Q" | "H";
  // table
  rows: number;
  cols: number;
  rowHeights: number[];
  colWidths: number[];
  cells: TableCell[][];
  cellPadding: number;
}

/**
 * One shape of a document. `id`, `type`, `x`, `y`, `width` and `height` are
 * always present in a loaded document; every other field may be missing.
 */
export interface Shape extends Partial<BaseShapeFields>, Partial<KindFields> {
  id: string;
  type: ShapeType;
  name?: string;
  x: number;
  y: number;
  width: number;
  height: number;
  [field: string]: unknown;
}

/** A default record: the fields a kind starts with (no id or name). */
export type ShapeDefaults = Readonly<Partial<Omit<Shape, "id" | "name" | "type">> & { type?: ShapeType; [field: string]: unknown }>;

/** Changed fields of one shape, as the panels and the canvas hand them in. */
export type ShapeProps = Record<string, unknown>;
