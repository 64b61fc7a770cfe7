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

interface KindDefinition {
  type: ShapeType;
  withFont?: boolean;
  own: Record<string, unknown>;
  refusedFields?: readonly string[];
}

/** Builds a kind: base defaults, then the font defaults, then the kind's own, later ones winning. */
export function defineKind(definition: KindDefinition): ShapeKind {
  const defaults = deepFreeze({
    ...baseShapeDefaults,
    ...(definition.withFont ? fontDefaults : {}),
    type: definition.type,
    ...definition.own,
  }) as ShapeDefaults;
  return { type: definition.type, defaults, refusedFields: deepFreeze([...(definition.refusedFields ?? [])]) };
}
