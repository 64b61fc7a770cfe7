// Reading a design file chosen from disk or a label from the store: the root
// check, the label it describes and its shapes. Values from outside are
// checked: a size is taken only when it is a finite number within the label
// limits, and a name or type only when it is text, so a broken file cannot
// reach the canvas with a size it cannot draw. What had to give way is
// counted for the warning that tells the user.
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

/** A label size as it was stated, when a side of it could not be taken. */
export interface RefusedSize {
  width: unknown;
  height: unknown;
}

/** The label of an imported file, as the design globals take it. */
export interface ImportedLabel {
  labelName: string;
  labelWidth: number;
  labelHeight: number;
  labelType: "rectangle" | "circle";
  labelMargin: number;
}

/** The shapes of a content that may be loaded, and how many it held and how many of those changed. */
export interface LoadableShapes {
  shapes: Shape[];
  /** How many shape records the content held, kept or not. */
  found: number;
  /** Kept records that hold a value other than the content's, or a kind it did not name. */
  changed: number;
}

export interface ImportedDesign extends LoadableShapes {
  label: ImportedLabel;
  /** The size the file stated, when a side of it fell back. */
  refusedSize?: RefusedSize;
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

/** A side of the label that a design falls back to: the 60 x 30 mm label, in mm. */
export const fallbackSideMm = (side: "width" | "height") => FALLBACK_DESIGN_SIZE[side] / DEFAULT_PIXELS_PER_MM;

// A value that states nothing (missing or zero): the file leaves the side to the next source.
const statesNothing = (value: unknown) => value === undefined || value === null || value === 0 || value === "" || value === false;

// A side in mm: the label properties' value, else the design size's (or the stage's attrs'), else
// the fallback label's; `refused` is the first value the file stated for it that was not taken.
function labelSide(properties: Members, root: Members, side: "width" | "height"): { mm: number; refused?: unknown } {
  const given = properties[side === "width" ? "labelWidth" : "labelHeight"];
  if (isSide(given)) return { mm: given };
  const design = isRecord(root.designSize) ? root.designSize : isRecord(root.attrs) ? root.attrs : {};
  const px = design[side];
  const fromDesign = isPositive(px) ? px / DEFAULT_PIXELS_PER_MM : px;
  const refusedGiven = statesNothing(given) ? undefined : given;
  if (isSide(fromDesign)) return { mm: fromDesign, refused: refusedGiven };
  return { mm: fallbackSideMm(side), refused: refusedGiven ?? (statesNothing(px) ? undefined : fromDesign) };
}

/** The label a design file describes, every value checked, with the size it stated when a side fell back. */
export function importedLabel(root: Members): ImportedLabel & { refusedSize?: RefusedSize } {
  const properties = isRecord(root.labelProperties) ? root.labelProperties : {};
  const width = labelSide(properties, root, "width");
  const height = labelSide(properties, root, "height");
  const [labelWidth, labelHeight] = [width.mm, height.mm];
  const margin = properties.margin;
  const marginFits =
    typeof margin === "number" &&
    Number.isFinite(margin) &&
    margin >= 0 &&
    margin <= MARGIN_MAX_MM &&
    margin <= Math.min(labelWidth, labelHeight) / 2;
  const refused = width.refused !== undefined || height.refused !== undefined;
  return {
    labelName: typeof properties.name === "string" ? properties.name : "",
    labelWidth,
    labelHeight,
    labelType: properties.labelType === "circle" ? "circle" : "rectangle",
    labelMargin: marginFits ? margin : 0,
    ...(refused ? { refusedSize: { width: width.refused ?? labelWidth, height: height.refused ?? labelHeight } } : {}),
  };
}

/**
 * The size of a stored label in mm: each side as stored when it lies within
 * the limits, else the fallback label's side, as an import takes it; with
 * the stored size when a side fell back.
 */
export function storedLabelSize(width: unknown, height: unknown): { width: number; height: number; refusedSize?: RefusedSize } {
  const checked = { width: isSide(width) ? width : fallbackSideMm("width"), height: isSide(height) ? height : fallbackSideMm("height") };
  return isSide(width) && isSide(height) ? checked : { ...checked, refusedSize: { width, height } };
}

/** The shapes of a content that may be loaded, with the counts of records it held and of those it changed. */
export function loadableShapes(content: unknown, records: ContentRecords = contentRecords(content)): LoadableShapes {
  const { shapes, changed } = convertRecords(records);
  return { shapes: validDesignShapes(shapes), found: records.list.length + records.skipped, changed };
}

/** A checked design file: its label and its shapes. */
export function readDesignFile(root: Members, records: ContentRecords = contentRecords(root)): ImportedDesign {
  const { refusedSize, ...label } = importedLabel(root);
  return { label, ...(refusedSize ? { refusedSize } : {}), ...loadableShapes(root, records) };
}
