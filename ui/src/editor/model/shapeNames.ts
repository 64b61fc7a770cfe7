// Kind names for the interface and the automatic names of new shapes.
import { isShapeType, type ShapeType } from "./shape";

const nameKeys: Record<ShapeType, readonly [singular: string, plural: string]> = {
  line: ["type.line", "type.lines"],
  geometry: ["type.geometry", "type.geometries"],
  rectangle: ["type.rectangle", "type.rectangles"],
  circle: ["type.circle", "type.circles"],
  polygon: ["type.polygon", "type.polygons"],
  text: ["type.text", "type.texts"],
  "path-text": ["type.path_text", "type.path_texts"],
  image: ["type.image", "type.images"],
  barcode: ["type.barcode", "type.barcodes"],
  qrcode: ["type.qrcode", "type.qrcodes"],
  table: ["type.table", "type.tables"],
};

const objectKeys = ["type.object", "type.objects"] as const;

/** The translation key of a kind's name; any text that is no kind is an "object". */
export function shapeTypeNameKey(type: unknown, plural = false): string {
  const keys = isShapeType(type) ? nameKeys[type] : objectKeys;
  return keys[plural ? 1 : 0];
}

/**
 * The first free automatic name of a new shape of the kind: its untranslated
 * kind key, a blank and the lowest number not yet used. The name is added to
 * the set, so several shapes named in one action stay distinct.
 */
export function nextShapeName(type: unknown, usedNames: Set<string>): string {
  const base = shapeTypeNameKey(type);
  for (let n = 1; ; n++) {
    const candidate = `${base} ${n}`;
    if (!usedNames.has(candidate)) {
      usedNames.add(candidate);
      return candidate;
    }
  }
}

/** The set of names of a list of shapes, for nextShapeName. */
export function usedShapeNames(shapes: readonly { name?: unknown }[]): Set<string> {
  const names = new Set<string>();
  for (const shape of shapes) if (typeof shape.name === "string") names.add(shape.name);
  return names;
}
