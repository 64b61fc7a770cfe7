// What the floating toolbar shows for a selection.
import { kindTrait } from "../../editor/model/kinds";
import type { Shape } from "../../editor/model/shape";
import { selectedRecords } from "../../editor/model/shapeLookup";

export interface ToolbarView {
  selected: readonly Shape[];
  sameType: boolean;
  /** The first selected record, with the fill and stroke-width flags of any selected shape. */
  view: Shape;
  showStroke: boolean;
  showFont: boolean;
  showValue: boolean;
}

const isTextKind = (shape: Shape) => kindTrait(shape.type, "isText") === true;
const fontOf = (shape: Shape) => kindTrait(shape.type, "font") ?? "never";

/** The toolbar's view of the selection; null when nothing is selected. */
export function toolbarView(shapes: readonly Shape[], selectedIds: readonly string[]): ToolbarView | null {
  const selected = selectedRecords(shapes, selectedIds);
  const first = selected[0];
  if (!first) return null;
  const sameType = selected.every((shape) => shape.type === first.type);
  const view = {
    ...first,
    hasFill: selected.some((shape) => shape.hasFill === true),
    hasStrokeWidth: selected.some((shape) => shape.hasStrokeWidth === true),
  };
  return {
    selected,
    sameType,
    view,
    showStroke: !selected.some(isTextKind),
    // A code's font belongs to its shown value, which the properties set; the toolbar offers it only beside texts.
    showFont: !(sameType && fontOf(first) === "withValue") && selected.every((shape) => fontOf(shape) !== "never"),
    showValue: selected.every((shape) => kindTrait(shape.type, "encodesValue") === true),
  };
}
