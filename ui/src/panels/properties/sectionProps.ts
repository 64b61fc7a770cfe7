// What the properties panel derives from the selection on every render and
// hands to every section, which sections a selection shows, and the title.
import { groupBounds } from "../../editor/canvas/groupBounds";
import { kindSectionsAboveFont, kindSectionsBelowFont, kindTrait, type KindSection, type KindTraits } from "../../editor/model/kinds";
import { getLabelSize } from "../../editor/model/labelMetrics";
import type { Shape } from "../../editor/model/shape";
import { selectedRecords } from "../../editor/model/shapeLookup";
import { cellAt } from "../../editor/model/tableCells";
import type { Bounds } from "../../editor/shapes/points";
import type { ShapeChange } from "../../editor/store/designStore";
import type { TableCellRef } from "../../editor/store/uiStore";
import type { PanelControls } from "./panelControls";

export interface SelectionValues {
  selectedShapes: string[];
  /** The selected records in stacking order, the backmost first. */
  selectedShapeData: readonly Shape[];
  sameType: boolean;
  /** The backmost selected record; for several shapes the union box as position and size, rotation 0. */
  generalProps: Shape | null;
  groupBound: Bounds | null;
  /** Canvas px per display unit. */
  unitScale: number;
  selectedTableCell: TableCellRef | null;
}

export interface SectionProps extends SelectionValues, PanelControls {
  unitLabel: string;
  updateShapes: (changes: ShapeChange[], record?: boolean, mergeable?: boolean) => void;
}

/** The canvas px per display unit of the ruler unit. */
export function unitScaleOf(rulerUnit: string): number {
  return getLabelSize(rulerUnit === "mm" ? "mm" : "in")!.scale;
}

/** The values of the selection; the cell only when its table exists and holds that cell. */
export function selectionValues(
  shapes: readonly Shape[],
  selectedShapes: readonly string[],
  selectedTableCell: TableCellRef | null,
  unitScale: number,
): SelectionValues {
  const data = selectedRecords(shapes, selectedShapes);
  const first = data[0];
  const groupBound = data.length > 0 ? groupBounds(data) : null;
  let generalProps: Shape | null = null;
  if (first) {
    generalProps = { ...first, hasStrokeWidth: data.every((shape) => shape.hasStrokeWidth === true) };
    if (data.length > 1 && groupBound) {
      Object.assign(generalProps, {
        x: groupBound.left + groupBound.width / 2,
        y: groupBound.top + groupBound.height / 2,
        width: groupBound.width,
        height: groupBound.height,
        rotation: 0,
      });
    }
  }
  const cellTable = selectedTableCell && shapes.find((shape) => shape.id === selectedTableCell.tableId);
  const cellExists = !!cellTable && cellAt(cellTable.cells, selectedTableCell.row, selectedTableCell.col) !== undefined;
  return {
    selectedShapes: [...selectedShapes],
    selectedShapeData: data,
    sameType: !!first && data.every((shape) => shape.type === first.type),
    generalProps,
    groupBound,
    unitScale,
    selectedTableCell: cellExists ? selectedTableCell : null,
  };
}

export type SectionId = "basics" | "stroke" | "font" | KindSection;

type SelectionShape = Pick<SelectionValues, "selectedShapeData" | "sameType" | "generalProps">;

/** True when the selection is of one kind and that kind has the trait at the value (true by default). */
export function onlyKindWith<T extends keyof KindTraits>(values: SelectionShape, trait: T, value: KindTraits[T] = true as KindTraits[T]): boolean {
  return values.sameType && !!values.generalProps && kindTrait(values.generalProps.type, trait) === value;
}

// Whether the selection shows a kind's own section: only shapes of that kind, or exactly one of them.
function showsOwnSection(values: SelectionShape, id: KindSection): boolean {
  const first = values.selectedShapeData[0];
  const own = first && kindTrait(first.type, "ownSection");
  if (!own || own.id !== id) return false;
  return own.onlyOne ? values.selectedShapeData.length === 1 : values.sameType;
}

/** True when every selected shape is a text or a path text. */
export const allTextKinds = (values: SelectionShape) =>
  values.selectedShapeData.length > 0 && values.selectedShapeData.every((shape) => kindTrait(shape.type, "isText") === true);

const showsFont = (shape: Shape) => {
  const font = kindTrait(shape.type, "font");
  return font === "always" || (font === "withValue" && shape.displayValue === true);
};

const ownSection = (id: KindSection): [SectionId, (values: SelectionShape) => boolean] => [id, (values) => showsOwnSection(values, id)];

const sectionConditions: readonly [SectionId, (values: SelectionShape) => boolean][] = [
  ["basics", () => true],
  [
    "stroke",
    (v) => v.generalProps?.hasStrokeWidth === true && !(v.sameType && kindTrait(v.generalProps.type, "strokeSection") === false),
  ],
  ...kindSectionsAboveFont.map(ownSection),
  ["font", (v) => v.selectedShapeData.every(showsFont)],
  ...kindSectionsBelowFont.map(ownSection),
];

/** The sections a selection shows, in the panel's order; none without a selection. */
export function shownSections(values: SelectionShape): SectionId[] {
  if (values.selectedShapeData.length === 0) return [];
  return sectionConditions.filter(([, shows]) => shows(values)).map(([id]) => id);
}

/** A translation lookup for keys built at run time (kind names) or passed through. */
export type LooseTranslate = (key: string, params?: Record<string, string | number>) => string;

/** A shape's name as shown: a leading "type." word is translated, the rest kept. */
export function displayShapeName(name: unknown, t: LooseTranslate): string {
  const text = typeof name === "string" ? name : "";
  if (!text.startsWith("type.")) return text;
  const words = text.split(" ");
  words[0] = t(words[0]);
  return words.join(" ");
}

/** The panel's header text. */
export function panelTitle(
  activePanel: string,
  shapes: readonly Shape[],
  selectedShapes: readonly string[],
  t: LooseTranslate,
): string {
  if (activePanel === "layers") return t("props.layers");
  if (selectedShapes.length === 0) return t("props.properties");
  if (selectedShapes.length > 1) return t("props.objects", { n: selectedShapes.length });
  const shape = shapes.find((candidate) => candidate.id === selectedShapes[0]);
  return shape ? displayShapeName(shape.name, t) : t("props.properties");
}

/** Writes the fields to every selected shape, recorded and mergeable. */
export function writeToSelection({ selectedShapes, updateShapes }: Pick<SectionProps, "selectedShapes" | "updateShapes">, fields: Record<string, unknown>) {
  updateShapes(selectedShapes.map((id) => ({ id, props: fields })));
}
