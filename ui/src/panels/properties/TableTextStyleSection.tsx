// The text style of tables: the table's own defaults while no cell is
// selected, else the style of the one selected cell (each change an undo step).
import { Bold, Italic, Underline } from "lucide-react";
import { Fragment } from "react";
import { cellAt, resolveCellStyle, withCellFields } from "../../editor/model/tableCells";
import type { TableCell } from "../../editor/model/shape";
import { useUiStore, type TableCellRef } from "../../editor/store/uiStore";
import { useI18n } from "../../i18n";
import { familyOptions, sizeOptions } from "../fonts/systemFonts";
import { SelectBox } from "../primitives";
import { panelControls } from "./panelControls";
import { ButtonRow, Labelled, SectionDivider, optionButtons } from "./controls";
import { PropertySection } from "./PropertySection";
import { type SectionProps, writeToSelection } from "./sectionProps";
import { horizontalAlignOptions, transformOptions, verticalAlignOptions } from "./textOptions";

function FontChoosers({ family, size, onFamily, onSize }: { family: unknown; size: string; onFamily: (family: string) => void; onSize: (size: number) => void }) {
  const { t } = useI18n();
  const families = useUiStore((state) => state.fontFamilies);
  return (
    <>
      <Labelled label={t("table.font")}>
        <SelectBox placement="top" options={familyOptions(families)} value={family} onChange={(value) => onFamily(value as string)} />
      </Labelled>
      <Labelled label={t("table.size")}>
        <SelectBox placement="top" options={sizeOptions()} value={size} onChange={(value) => onSize(Number(value))} />
      </Labelled>
    </>
  );
}

function DefaultTextStyle({ generalProps: table, selectedShapes, updateShapes, createSelectButton }: SectionProps) {
  const { t } = useI18n();
  if (!table) return null;
  const writeAll = (fields: Record<string, unknown>) => writeToSelection({ selectedShapes, updateShapes }, fields);
  return (
    <PropertySection title={t("table.default_style")}>
      <div className="flex flex-col gap-4">
        <FontChoosers family={table.fontFamily} size={String(table.fontSize)} onFamily={(fontFamily) => writeAll({ fontFamily })} onSize={(fontSize) => writeAll({ fontSize })} />
        <ButtonRow label={t("table.h_align")}>{optionButtons(createSelectButton, "horizontalAlign", table.horizontalAlign, horizontalAlignOptions(t))}</ButtonRow>
        <ButtonRow label={t("table.v_align")}>{optionButtons(createSelectButton, "verticalAlign", table.verticalAlign, verticalAlignOptions(t))}</ButtonRow>
        <p className="text-xs text-gray-400">{t("table.default_style_hint")}</p>
      </div>
    </PropertySection>
  );
}

function CellTextStyle({ cellRef, ...props }: SectionProps & { cellRef: TableCellRef }) {
  const { t } = useI18n();
  const { generalProps, selectedShapeData, selectedShapes, updateShapes } = props;
  const table = selectedShapeData.find((shape) => shape.id === cellRef.tableId);
  if (!generalProps || !table) return null;
  const style = resolveCellStyle(generalProps, cellAt(table.cells, cellRef.row, cellRef.col));
  const writeCell = (fields: Partial<TableCell>) => {
    if (!selectedShapes.includes(cellRef.tableId)) return;
    const cells = withCellFields(table.cells, cellRef.row, cellRef.col, fields);
    if (cells) updateShapes([{ id: table.id, props: { cells } }], true, false);
  };
  // The option buttons of the primitives, writing into the cell instead of the shapes.
  const { createSelectButton } = panelControls({ selectedShapes: [table.id], updateShapes: (changes) => writeCell(changes[0].props as Partial<TableCell>) });
  const flags = [
    { field: "bold", title: t("font.bold"), icon: <Bold size={18} /> },
    { field: "italic", title: t("font.italic"), icon: <Italic size={18} /> },
    { field: "underline", title: t("font.underline"), icon: <Underline size={18} /> },
  ] as const;
  return (
    <PropertySection title={t("table.cell_style", { row: cellRef.row + 1, col: cellRef.col + 1 })}>
      <div className="flex flex-col gap-4">
        <FontChoosers
          family={style.fontFamily || "Arial"}
          size={String(style.fontSize || 12)}
          onFamily={(fontFamily) => writeCell({ fontFamily })}
          onSize={(fontSize) => writeCell({ fontSize })}
        />
        <ButtonRow label={t("table.font_attributes")}>
          {flags.map(({ field, title, icon }) => (
            <Fragment key={field}>{createSelectButton(icon, title, style[field] === true, () => ({ [field]: !style[field] }))}</Fragment>
          ))}
        </ButtonRow>
        <ButtonRow label={t("table.h_align")}>{optionButtons(createSelectButton, "horizontalAlign", style.horizontalAlign, horizontalAlignOptions(t))}</ButtonRow>
        <ButtonRow label={t("table.v_align")}>{optionButtons(createSelectButton, "verticalAlign", style.verticalAlign, verticalAlignOptions(t))}</ButtonRow>
        <ButtonRow label={t("table.text_transform")}>{optionButtons(createSelectButton, "textTransform", style.textTransform, transformOptions(t), "none")}</ButtonRow>
        <p className="text-xs text-gray-400">{t("table.cell_edit_hint")}</p>
      </div>
    </PropertySection>
  );
}

export function TableTextStyleSection(props: SectionProps) {
  return (
    <>
      <SectionDivider />
      {props.selectedTableCell ? <CellTextStyle {...props} cellRef={props.selectedTableCell} /> : <DefaultTextStyle {...props} />}
    </>
  );
}
