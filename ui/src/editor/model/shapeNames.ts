// Kind names for the interface and the automatic names of new shapes.
import { kindTrait } from "./kinds";

const objectKeys = ["type.object", "type.objects"] as const;

/** The translation key of a kind's name; any text that is no kind is an "object". */
export function shapeTypeNameKey(type: unknown, plural = false): string {
  const keys = kindTrait(type, "nameKeys") ?? objectKeys;
  return keys[plural ? 1 : 0];
}

/**
 * The first free automatic name of a new shape of the kind: its untranslated
 * kind key, a blank and the lowest number not yet used. The name is added to
 * the set, so several shapes named in one action stay distinct.
 */
export function nextShapeName(type: unknown, usedNames: Set<string>): string {
  return shapeNamer(usedNames)(type);
}

/**
 * Names shapes one after another over the same growing set, as nextShapeName
 * does each time. The number tried last for a kind is kept: the set only grows
 * while the namer is in use, so no lower number comes free, and naming
 * thousands of copies costs their count instead of its square.
 */
export function shapeNamer(usedNames: Set<string>): (type: unknown) => string {
  const nextTried = new Map<string, number>();
  return (type) => {
    const base = shapeTypeNameKey(type);
    for (let n = nextTried.get(base) ?? 1; ; n++) {
      const candidate = `${base} ${n}`;
      if (!usedNames.has(candidate)) {
        usedNames.add(candidate);
        nextTried.set(base, n + 1);
        return candidate;
      }
    }
  };
}

/** The set of names of a list of shapes, for nextShapeName. */
export function usedShapeNames(shapes: readonly { name?: unknown }[]): Set<string> {
  const names = new Set<string>();
  for (const shape of shapes) if (typeof shape.name === "string") names.add(shape.name);
  return names;
}
