// Rows, columns, even distribution and cell padding of tables. Structure
// changes are undo steps of their own.
import {
  distributeColWidths,
  distributeRowHeights,
  resizeTableCols,
  resizeTableRows,
  tableCountEntry,
  TABLE_FALLBACK,
} from "../../editor/model/tableStructure";
import type { Shape } from "../../editor/model/shape";
import { useI18n } from "../../i18n";
import { Labelled, SectionDivider } from "./controls";
import { EntryField } from "./EntryField";
import { PropertySection } from "./PropertySection";
import type { SectionProps } from "./sectionProps";

/** A count field: an entry that holds no number (emptied to be retyped) leaves the tables alone. */
function CountField({ id, label, count, onCount }: { id: string; label: string; count: number; onCount: (count: number) => void }) {
  const onEntry = (entry: string) => {
    const next = tableCountEntry(entry);
    if (next !== null) onCount(next);
  };
  return <EntryField id={id} label={label} value={String(count)} min={1} max={20} onEntry={onEntry} />;
}

export function TableStructureSection({ generalProps: table, selectedShapeData, updateShapes, createSlider }: SectionProps) {
  const { t } = useI18n();
  if (!table) return null;
  const writeEach = (fields: (shape: Shape) => Record<string, unknown>) =>
    updateShapes(
      selectedShapeData.map((shape) => ({ id: shape.id, props: fields(shape) })),
      true,
      false,
    );
  const button = "flex-1 rounded border border-gray-300 bg-gray-100 px-2 py-1 text-xs";
  return (
    <>
      <SectionDivider />
      <PropertySection title={t("table.title")}>
        <div className="flex flex-col gap-4">
          <div className="grid grid-cols-2 gap-x-4 gap-y-3">
            <CountField id="table-rows" label={t("table.rows")} count={table.rows ?? TABLE_FALLBACK.rows} onCount={(n) => writeEach((shape) => resizeTableRows(shape, n))} />
            <CountField id="table-cols" label={t("table.columns")} count={table.cols ?? TABLE_FALLBACK.cols} onCount={(n) => writeEach((shape) => resizeTableCols(shape, n))} />
          </div>
          <Labelled label={t("table.distribute")}>
            <div className="flex gap-2">
              <button type="button" className={button} title={t("table.dist_row_heights")} onClick={() => writeEach(distributeRowHeights)}>
                {t("table.row_heights")}
              </button>
              <button type="button" className={button} title={t("table.dist_col_widths")} onClick={() => writeEach(distributeColWidths)}>
                {t("table.col_widths")}
              </button>
            </div>
          </Labelled>
          {createSlider(t("table.cell_padding"), Math.round(table.cellPadding ?? 0), " px", 0, 10, 1, 1, (value) => ({ cellPadding: value }))}
        </div>
      </PropertySection>
    </>
  );
}
