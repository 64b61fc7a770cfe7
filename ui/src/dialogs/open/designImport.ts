// Reading a design file chosen from disk: the root check, the label it
// describes and its shapes. Values from the file are outside input: a size
// is taken only when it is a finite number within the label limits, and a
// name or type only when it is text, so a broken file cannot reach the canvas
// with a size it cannot draw.
import { DEFAULT_PIXELS_PER_MM } from "../../editor/model/labelGlobals";
import { contentRecords, convertRecords, type ContentRecords } from "../../editor/model/loadContent";
import { validDesignShapes } from "../../editor/store/loadDesign";
import type { Shape } from "../../editor/model/shape";

/** The design size (canvas px) a file without one stands for: 60 x 30 mm. */
export const FALLBACK_DESIGN_SIZE = { width: 226.77168, height: 113.38584 };

/** Label sides and margin a design may have, in mm. */
export const SIDE_LIMITS_MM = { min: 10, max: 200 };
export const MARGIN_MAX_MM = 50;

/**
 * What an import takes on: a bigger file or more shapes is refused before
 * the work starts, which would otherwise hold the page for minutes.
 */
export const IMPORT_LIMITS = { bytes: 20 * 1024 * 1024, shapes: 10_000 };

type Members = Record<string, unknown>;

const isRecord = (value: unknown): value is Members =>
  value !== null && typeof value === "object" && !Array.isArray(value);

/** The label of an imported file, as the design globals take it. */
export interface ImportedLabel {
  labelName: string;
  labelWidth: number;
  labelHeight: number;
  labelType: "rectangle" | "circle";
  labelMargin: number;
}

export interface ImportedDesign {
  label: ImportedLabel;
  /** The shapes that may be loaded. */
  shapes: Shape[];
  /** How many shape records the file held, kept or not. */
  found: number;
}

/** Whether a parsed file is a stage tree: an object with a class name and children. */
export function isDesignRoot(root: unknown): root is Members {
  if (!isRecord(root)) return false;
  const { className, children } = root;
  return typeof className === "string" && className !== "" && Boolean(children);
}

const isSide = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value) && value >= SIDE_LIMITS_MM.min && value <= SIDE_LIMITS_MM.max;

const isPositive = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value) && value > 0;

// One side of the design in canvas px: the design size, else the stage's attrs, else the fallback.
function designSide(root: Members, side: "width" | "height"): number {
  const source = isRecord(root.designSize) ? root.designSize : isRecord(root.attrs) ? root.attrs : {};
  const value = source[side];
  return isPositive(value) ? value : FALLBACK_DESIGN_SIZE[side];
}

// A side in mm: the label properties' value, else the design size's, else the fallback label's.
function labelSide(properties: Members, root: Members, side: "width" | "height"): number {
  const given = properties[side === "width" ? "labelWidth" : "labelHeight"];
  if (isSide(given)) return given;
  const fromDesign = designSide(root, side) / DEFAULT_PIXELS_PER_MM;
  return isSide(fromDesign) ? fromDesign : FALLBACK_DESIGN_SIZE[side] / DEFAULT_PIXELS_PER_MM;
}

/** The label a design file describes, every value checked. */
export function importedLabel(root: Members): ImportedLabel {
  const properties = isRecord(root.labelProperties) ? root.labelProperties : {};
  const labelWidth = labelSide(properties, root, "width");
  const labelHeight = labelSide(properties, root, "height");
  const margin = properties.margin;
  const marginFits =
    typeof margin === "number" &&
    Number.isFinite(margin) &&
    margin >= 0 &&
    margin <= MARGIN_MAX_MM &&
    margin <= Math.min(labelWidth, labelHeight) / 2;
  return {
    labelName: typeof properties.name === "string" ? properties.name : "",
    labelWidth,
    labelHeight,
    labelType: properties.labelType === "circle" ? "circle" : "rectangle",
    labelMargin: marginFits ? margin : 0,
  };
}

/** The shapes of a content that may be loaded, with the count of records it held. */
export function loadableShapes(content: unknown, records: ContentRecords = contentRecords(content)): { shapes: Shape[]; found: number } {
  const converted = convertRecords(records);
  return { shapes: validDesignShapes(converted), found: converted.length };
}

/** A checked design file: its label and its shapes. */
export function readDesignFile(root: Members, records: ContentRecords = contentRecords(root)): ImportedDesign {
  return { label: importedLabel(root), ...loadableShapes(root, records) };
}
