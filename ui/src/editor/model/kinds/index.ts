// The registry of the eleven kinds and the lookup of their default records.
import type { Shape, ShapeDefaults } from "../shape";
import { baseShapeDefaults } from "../sharedDefaults";
import { barcodeKind } from "./barcode";
import { circleKind } from "./circle";
import { geometryKind } from "./geometry";
import { imageKind } from "./image";
import { isShapeType, type ShapeType } from "./kindNames";
import { lineKind } from "./line";
import { pathTextKind } from "./pathText";
import { polygonKind } from "./polygon";
import { qrcodeKind } from "./qrcode";
import { rectangleKind } from "./rectangle";
import type { KindTraits, ShapeKind } from "./shapeKind";
import { tableKind } from "./table";
import { textKind } from "./text";

export type { KindSection, KindTraits, ShapeKind } from "./shapeKind";
export { kindSectionsAboveFont, kindSectionsBelowFont } from "./shapeKind";
export { SHAPE_TYPES, isShapeType, type ShapeType } from "./kindNames";

/** The kind a picture import adds. */
export const pictureKind: ShapeType = imageKind.type;
/** The kind a stored record without a type is read as. */
export const untypedRecordKind: ShapeType = rectangleKind.type;

export const shapeKinds: Readonly<Record<ShapeType, ShapeKind>> = Object.freeze({
  line: lineKind,
  geometry: geometryKind,
  rectangle: rectangleKind,
  circle: circleKind,
  polygon: polygonKind,
  text: textKind,
  "path-text": pathTextKind,
  image: imageKind,
  barcode: barcodeKind,
  qrcode: qrcodeKind,
  table: tableKind,
});

/** The kind module of a kind, or undefined for a text that names no kind. */
export function shapeKindOf(type: unknown): ShapeKind | undefined {
  return isShapeType(type) ? shapeKinds[type] : undefined;
}

/** The default record of a kind; a text that is no kind gets the base defaults alone. */
export function shapeDefaults(type: unknown): ShapeDefaults {
  return shapeKindOf(type)?.defaults ?? baseShapeDefaults;
}

/** A trait of the kind a type names; a text that is no kind has none of them. */
export function kindTrait<T extends keyof KindTraits>(type: unknown, trait: T): KindTraits[T] | undefined {
  return shapeKindOf(type)?.traits[trait];
}

/**
 * The height of a shape's box as the canvas frames and snaps it: a flat
 * kind (a line) is as high as its stroke is thick, whatever its record's
 * height says, since that height draws nothing.
 */
export function boxHeight(shape: Pick<Shape, "type" | "height" | "strokeWidth">): number {
  return kindTrait(shape.type, "flat") === true ? Number(shape.strokeWidth ?? 1) : shape.height;
}
