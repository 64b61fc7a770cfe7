// What each kind module declares: its default record and the fields that
// incoming values may never set.
import type { ShapeDefaults, ShapeProps } from "../shape";
import type { ShapeType } from "./kindNames";
import { baseShapeDefaults, deepFreeze, fontDefaults } from "../sharedDefaults";

/** The properties sections kinds have of their own, in the panel's order: those above the font section, then those below it. */
export const kindSectionsAboveFont = ["corner", "polygon", "barcode"] as const;
export const kindSectionsBelowFont = ["pathText", "qrcode", "image", "table"] as const;

/** The properties sections a kind has of its own, beside the common ones. */
export type KindSection = (typeof kindSectionsAboveFont)[number] | (typeof kindSectionsBelowFont)[number];

/** What the rest of the page asks of a kind, so that no caller lists kinds by name. */
export interface KindTraits {
  /** The translation keys of the kind's name, singular and plural; new shapes are named after the first. */
  nameKeys: readonly [singular: string, plural: string];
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
  /**
   * It has a length but no height of its own (a line): its box is as high as
   * its stroke is thick, its handles change its length only, and the
   * properties offer no height.
   */
  flat: boolean;
  /** Its stroke has ends, with a cap and an optional arrow, which the properties offer. */
  strokeEnds: boolean;
  /** Its box fits its text again (growing only) after shapes are added, loaded or reordered, once the fonts are in. */
  refitsBox: boolean;
  /** Its box is the sum of its column widths and row heights, which a resize scales with it (a table). */
  sizedByGrid: boolean;
  /** Its value must suit its `format`, as the code's encoder checks it; the toolbar warns of one that does not. */
  valueHasFormat: boolean;
  /** The least stroke width the toolbar offers. */
  minStrokeWidth: number;
  /** Which font fields the properties offer: a code's family list and size, a text box's, a path text's, or the common ones. */
  fontFields: "code" | "textBox" | "pathText" | "common";
  /** Its own properties section, shown while only shapes of this kind are selected (`onlyOne`: while exactly one is). */
  ownSection: { id: KindSection; onlyOne: boolean } | null;
  /** The fields of a shape the sidebar adds, sized from the open label; null when the sidebar adds none. */
  newShape: (() => ShapeProps) | null;
}

const noTraits: KindTraits = {
  nameKeys: ["type.object", "type.objects"],
  isText: false,
  font: "never",
  encodesValue: false,
  describesLabel: false,
  savedAsPicture: false,
  strokeSection: true,
  flat: false,
  strokeEnds: false,
  refitsBox: false,
  sizedByGrid: false,
  valueHasFormat: false,
  minStrokeWidth: 0,
  fontFields: "common",
  ownSection: null,
  newShape: null,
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
