// What each kind module declares: its default record and the fields that
// incoming values may never set.
import type { ShapeDefaults, ShapeType } from "../shape";
import { baseShapeDefaults, deepFreeze, fontDefaults } from "../sharedDefaults";

export interface ShapeKind {
  type: ShapeType;
  /** The kind's default record: base fields, font fields when it has text, its own fields. */
  defaults: ShapeDefaults;
  /** Fields whose incoming values are always refused (a line has no height of its own). */
  refusedFields: readonly string[];
}

interface KindSpec {
  type: ShapeType;
  withFont?: boolean;
  own: Record<string, unknown>;
  refusedFields?: readonly string[];
}

/** Builds a kind: base defaults, then the font defaults, then the kind's own, later ones winning. */
export function defineKind(spec: KindSpec): ShapeKind {
  const defaults = deepFreeze({
    ...baseShapeDefaults,
    ...(spec.withFont ? fontDefaults : {}),
    type: spec.type,
    ...spec.own,
  }) as ShapeDefaults;
  return { type: spec.type, defaults, refusedFields: deepFreeze([...(spec.refusedFields ?? [])]) };
}
