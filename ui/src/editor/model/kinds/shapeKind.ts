// What each kind module declares: its default record and the fields that
// incoming values may never set.
import type { ShapeDefaults, ShapeType } from "../shape";
import { baseShapeDefaults, deepFreeze, fontDefaults } from "../sharedDefaults";

/** What the rest of the page asks of a kind, so that no caller lists kinds by name. */
export interface KindTraits {
  /** The letters are the shape (text, path text): it has no outline to set, and a new one takes the last text's font. */
  isText: boolean;
  /** When the kind's font is offered: always, only while the encoded value is shown under the code, or never. */
  font: "always" | "withValue" | "never";
  /** Its value is the encoded content that the toolbar edits (barcode, QR code). */
  encodesValue: boolean;
  /** Its text or value goes into the label's search description. */
  describesLabel: boolean;
  /** The stage tree of a saved design holds it as an Image node. */
  savedAsPicture: boolean;
  /** The properties offer its outline when it has one (not for texts and tables, whose outline is their own). */
  strokeSection: boolean;
}

const noTraits: KindTraits = {
  isText: false,
  font: "never",
  encodesValue: false,
  describesLabel: false,
  savedAsPicture: false,
  strokeSection: true,
};

export interface ShapeKind {
  type: ShapeType;
  traits: KindTraits;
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
  traits?: Partial<KindTraits>;
}

/** Builds a kind: base defaults, then the font defaults, then the kind's own, later ones winning. */
export function defineKind(definition: KindDefinition): ShapeKind {
  const defaults = deepFreeze({
    ...baseShapeDefaults,
    ...(definition.withFont ? fontDefaults : {}),
    type: definition.type,
    ...definition.own,
  }) as ShapeDefaults;
  return {
    type: definition.type,
    traits: deepFreeze({ ...noTraits, ...definition.traits }),
    defaults,
    refusedFields: deepFreeze([...(definition.refusedFields ?? [])]),
  };
}
