// The floating bar at the bottom of the work area: the label size (opening
// the set-up dialog), the grid and ruler switches with the ruler unit, and
// the zoom. It applies new label sizes to the page and keeps the zoom.
import { Settings } from "lucide-react";
import { useEffect, useState } from "react";
import { createPortal } from "react-dom";
import { DEFAULT_LABEL_HEIGHT_MM, DEFAULT_LABEL_WIDTH_MM, globalNumber, labelGlobals, labelTypeGlobal } from "../../editor/model/labelGlobals";
import { MM_PER_INCH } from "../../editor/model/labelMetrics";
import { LABEL_SIZE_CHANGED } from "../../editor/canvas/view/useStageFit";
import { designStore } from "../../editor/store/designStore";
import { useUiStore } from "../../editor/store/uiStore";
import { useI18n } from "../../i18n";
import { inRulerUnit } from "../../editor/model/labelMetrics";
import { LabelSetupDialog } from "../../dialogs/setup/LabelSetupDialog";
import { applyLabelSize, persistLabelSettings } from "./labelSize";
import { Switch } from "./Switch";
import { loadStoredZoom, sizeText, storeZoom } from "./zoom";
import { ZoomControls } from "./ZoomControls";

interface ShownLabel {
  width: number;
  height: number;
  type: string;
}

/** The label of the globals in the unit. */
function shownFromGlobals(unit: string): ShownLabel {
  const globals = labelGlobals();
  return {
    width: inRulerUnit(globalNumber(globals.labelWidth, DEFAULT_LABEL_WIDTH_MM), unit),
    height: inRulerUnit(globalNumber(globals.labelHeight, DEFAULT_LABEL_HEIGHT_MM), unit),
    type: labelTypeGlobal(),
  };
}

const Divider = () => <div className="mx-2 h-6 w-px bg-gray-200" />;

export function SizeZoomBar() {
  const { t } = useI18n();
  const isGridVisible = useUiStore((state) => state.isGridVisible);
  const isRulerVisible = useUiStore((state) => state.isRulerVisible);
  const rulerUnit = useUiStore((state) => state.rulerUnit);
  const toggleGrid = useUiStore((state) => state.toggleGrid);
  const toggleRuler = useUiStore((state) => state.toggleRuler);
  const setRulerUnit = useUiStore((state) => state.setRulerUnit);
  const [setupOpen, setSetupOpen] = useState(false);
  const [shown, setShown] = useState<ShownLabel>(() => shownFromGlobals(rulerUnit));

  // Label events from the rest of the page.
  useEffect(() => {
    const onSizeChanged = () => {
      setShown(shownFromGlobals(useUiStore.getState().rulerUnit));
      persistLabelSettings();
    };
    const onTypeChanged = () => {
      const type = labelTypeGlobal();
      setShown((current) => ({ ...current, type }));
      persistLabelSettings({ labelType: type });
    };
    const onSetSize = (event: Event) => {
      const detail = (event as CustomEvent).detail;
      if (detail) applyLabelSize(detail.width, detail.height);
    };
    window.addEventListener(LABEL_SIZE_CHANGED, onSizeChanged);
    window.addEventListener("labelTypeChanged", onTypeChanged);
    window.addEventListener("setLabelSize", onSetSize);
    return () => {
      window.removeEventListener(LABEL_SIZE_CHANGED, onSizeChanged);
      window.removeEventListener("labelTypeChanged", onTypeChanged);
      window.removeEventListener("setLabelSize", onSetSize);
    };
  }, []);

  // The unit: kept in the settings and the globals; the size shown in it.
  useEffect(() => {
    persistLabelSettings({ rulerUnit });
    labelGlobals().rulerUnit = rulerUnit;
    setShown((current) => ({ ...shownFromGlobals(rulerUnit), type: current.type }));
  }, [rulerUnit]);

  // A round label is as high as it is wide.
  useEffect(() => {
    if (shown.type !== "circle" || shown.width === shown.height) return;
    setShown((current) => ({ ...current, height: current.width }));
    const widthMm = rulerUnit === "in" ? shown.width * MM_PER_INCH : shown.width;
    applyLabelSize(widthMm, widthMm);
  }, [shown, rulerUnit]);

  // The stored zoom wins over the canvas's first fit; every zoom is kept.
  useEffect(() => {
    const stored = loadStoredZoom();
    if (stored !== undefined) designStore.getState().setCanvasScale(stored);
    storeZoom(designStore.getState().canvasScale);
    return designStore.subscribe((state, previous) => {
      if (state.canvasScale !== previous.canvasScale) storeZoom(state.canvasScale);
    });
  }, []);

  const unitButton = (unit: "mm" | "in", text: string) => (
    <button
      type="button"
      aria-pressed={rulerUnit === unit}
      onClick={() => setRulerUnit(unit)}
      className={`px-2 py-1 text-xs first:rounded-l-md last:rounded-r-md ${rulerUnit === unit ? "bg-blue-100 text-blue-700" : "bg-white text-gray-600 hover:bg-gray-100"}`}
    >
      {text}
    </button>
  );

  return (
    <div
      data-testid="size-zoom-bar"
      className="absolute bottom-4 left-1/2 z-20 flex max-w-full -translate-x-1/2 flex-nowrap items-center gap-4 rounded-lg bg-white px-3 py-2 whitespace-nowrap shadow-lg"
    >
      <button
        type="button"
        className="flex items-center gap-2 rounded-md px-2 py-1 text-sm text-gray-700 hover:bg-gray-100"
        title={t("setup_toolbar.configure")}
        onClick={() => setSetupOpen(true)}
      >
        <Settings size={16} />
        <span>{sizeText(shown.width, shown.height, rulerUnit, shown.type === "circle")}</span>
      </button>
      <Divider />
      <Switch checked={isGridVisible} onChange={toggleGrid} label={t("setup_toolbar.grid")} />
      <Divider />
      <Switch checked={isRulerVisible} onChange={toggleRuler} label={t("setup_toolbar.ruler")} />
      {isRulerVisible && (
        <div className="flex overflow-hidden rounded-md border border-gray-200">
          {unitButton("mm", "mm")}
          {unitButton("in", "inch")}
        </div>
      )}
      <Divider />
      <ZoomControls />
      {/* In the body: the bar's own placement would hold the dialog's fixed layers. */}
      {createPortal(
        <LabelSetupDialog
          isOpen={setupOpen}
          onClose={() => setSetupOpen(false)}
          onSizeChange={applyLabelSize}
          currentWidth={shown.width}
          currentHeight={shown.height}
          labelType={shown.type}
        />,
        document.body,
      )}
    </div>
  );
}
