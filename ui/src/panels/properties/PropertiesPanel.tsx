// The 280 px column beside the work area: the sections of the selection,
// the hint when nothing is selected, or the layers list.
import { useEffect, useMemo } from "react";
import { designStore, useDesignStore } from "../../editor/store/designStore";
import { uiStore, useUiStore } from "../../editor/store/uiStore";
import { LayersPanel } from "../layers/LayersPanel";
import { useI18n } from "../../i18n";
import { panelControls } from "./panelControls";
import { PropertiesEmptyState } from "./PropertiesEmptyState";
import { SectionList } from "./SectionList";
import { panelTitle, selectionValues, unitScaleOf, type LooseTranslate, type SectionProps } from "./sectionProps";

/** Hands the selection over between the canvas, the layers list and the selected table cell. */
function useSelectionHandOver(selectedShapes: readonly string[]) {
  const selectionSource = useUiStore((state) => state.selectionSource);
  const selectedTableCell = useUiStore((state) => state.selectedTableCell);
  useEffect(() => {
    if (selectedShapes.length > 0 && selectionSource === "canvas") {
      uiStore.getState().setActivePanel("properties");
      uiStore.getState().setSelectionSource(null);
    }
  }, [selectedShapes, selectionSource]);
  useEffect(() => {
    if (selectedTableCell && !selectedShapes.includes(selectedTableCell.tableId)) uiStore.getState().setSelectedTableCell(null);
  }, [selectedShapes, selectedTableCell]);
}

export function PropertiesPanel() {
  const { t } = useI18n();
  const shapes = useDesignStore((state) => state.shapes);
  const selectedShapes = useDesignStore((state) => state.selectedShapes);
  const activePanel = useUiStore((state) => state.activePanel);
  const rulerUnit = useUiStore((state) => state.rulerUnit);
  const selectedTableCell = useUiStore((state) => state.selectedTableCell);
  // The label size lives in the page globals; a new size comes with a new canvas size.
  useDesignStore((state) => state.canvasSizePixels);
  useSelectionHandOver(selectedShapes);

  const updateShapes = designStore.getState().updateShapes;
  const controls = useMemo(() => panelControls({ selectedShapes, updateShapes }), [selectedShapes, updateShapes]);
  const unitScale = unitScaleOf(rulerUnit);
  const unitLabel = t(rulerUnit === "mm" ? "unit.mm" : "unit.inch");
  // Worked out once for each selection: a press hands the panel over and draws it again with the same one.
  const sectionProps: SectionProps = useMemo(
    () => ({ ...selectionValues(shapes, selectedShapes, selectedTableCell, unitScale), ...controls, unitLabel, updateShapes }),
    [shapes, selectedShapes, selectedTableCell, unitScale, controls, unitLabel, updateShapes],
  );

  let body;
  if (activePanel === "layers") body = <LayersPanel shapes={shapes} selectedShapes={selectedShapes} />;
  else if (selectedShapes.length > 0) body = <SectionList {...sectionProps} />;
  else body = <PropertiesEmptyState />;

  return (
    <aside
      data-testid="properties-panel"
      aria-label={t("props.properties")}
      className="flex h-full w-[280px] max-w-[280px] min-w-[280px] shrink-0 flex-col overflow-hidden border-l border-gray-200 bg-white"
    >
      <div className="properties-panel-header flex">
        <div className="properties-panel-title flex-1 py-3 text-center text-sm font-medium">
          {panelTitle(activePanel, shapes, selectedShapes, t as LooseTranslate)}
        </div>
      </div>
      <div className="always-show-scrollbar flex-1 overflow-x-hidden overflow-y-auto px-3">{body}</div>
    </aside>
  );
}
