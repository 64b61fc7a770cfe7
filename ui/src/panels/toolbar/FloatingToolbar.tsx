// The bar over the top of the workspace while shapes are selected: the kind
// of the selection, fill and stroke colours, stroke width, the font of texts,
// the value of codes, and six alignment buttons. Every write goes to every
// selected shape in one recorded, mergeable update.
import {
  AlignCenterHorizontal,
  AlignCenterVertical,
  AlignEndHorizontal,
  AlignEndVertical,
  AlignStartHorizontal,
  AlignStartVertical,
  Ban,
  LineSquiggle,
  PaintBucket,
  Palette,
  type LucideIcon,
} from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { kindTrait } from "../../editor/model/kinds";
import { getLabelMargin } from "../../editor/model/labelMetrics";
import { shapeTypeNameKey } from "../../editor/model/shapeNames";
import { isBarcodeValueValid } from "../../editor/shapes/codes/barcodeEncoders";
import { designStore, useDesignStore, type CanvasSize } from "../../editor/store/designStore";
import { useI18n, type TranslationKey } from "../../i18n";
import { ColorPicker } from "../color/ColorPicker";
import { Input } from "../primitives";
import { alignmentChanges, type Alignment } from "./alignment";
import { FontFields, type OpenList } from "./FontFields";
import { toolbarView } from "./toolbarView";

const ALIGN_BUTTONS: readonly (readonly [Alignment, LucideIcon, TranslationKey])[][] = [
  [
    ["left", AlignStartVertical, "toolbar.align_left"],
    ["center", AlignCenterVertical, "toolbar.align_center"],
    ["right", AlignEndVertical, "toolbar.align_right"],
  ],
  [
    ["top", AlignStartHorizontal, "toolbar.align_top"],
    ["middle", AlignCenterHorizontal, "toolbar.align_middle"],
    ["bottom", AlignEndHorizontal, "toolbar.align_bottom"],
  ],
];

const iconButton = "flex h-8 w-8 items-center justify-center rounded hover:bg-gray-200";

/** Closes the open list on any click in the page while the toolbar is mounted. */
function useListClosing(setOpenList: (list: OpenList) => void) {
  useEffect(() => {
    const close = () => setOpenList(null);
    document.addEventListener("click", close);
    return () => document.removeEventListener("click", close);
  }, [setOpenList]);
}

export function FloatingToolbar({ canvasSizePixels }: { canvasSizePixels: CanvasSize }) {
  const { t } = useI18n();
  const shapes = useDesignStore((state) => state.shapes);
  const selectedShapes = useDesignStore((state) => state.selectedShapes);
  const [openList, setOpenList] = useState<OpenList>(null);
  useListClosing(setOpenList);

  const shown = useMemo(() => toolbarView(shapes, selectedShapes), [shapes, selectedShapes]);
  if (!shown) return null;
  const { selected, sameType, view } = shown;
  const write = (props: Record<string, unknown>) => designStore.getState().updateShapes(selected.map((shape) => ({ id: shape.id, props })));
  const align = (alignment: Alignment) =>
    designStore.getState().updateShapes(alignmentChanges(alignment, selected, canvasSizePixels, getLabelMargin("px") ?? 0));

  const kindName = t(shapeTypeNameKey(sameType ? view.type : "", selected.length > 1) as TranslationKey);
  const singularName = t(shapeTypeNameKey(view.type) as TranslationKey);
  const text = typeof view.text === "string" ? view.text : "";
  const valueWarning = text === "" || (sameType && kindTrait(view.type, "valueHasFormat") === true && !isBarcodeValueValid(view.format, text));

  return (
    <div
      data-testid="floating-toolbar"
      role="toolbar"
      className="absolute inset-x-0 top-4 z-20 mx-auto flex w-fit max-w-full flex-wrap items-center gap-x-4 gap-y-1 rounded-lg bg-white px-3 py-2 shadow-lg"
    >
      <span className="rounded-full bg-blue-100 px-2 py-1 text-xs text-blue-800">{kindName}</span>
      {view.hasFill && (
        <div className="flex items-center gap-1">
          <PaintBucket size={16} className="text-gray-500" />
          <ColorPicker value={view.fill ?? "transparent"} title={t("toolbar.fill_color")} onChange={(fill) => write({ fill })} />
          {view.fill !== "transparent" && (
            <button type="button" className={iconButton} title={t("toolbar.remove_fill")} aria-label={t("toolbar.remove_fill")} onClick={() => write({ fill: "transparent" })}>
              <Ban size={16} />
            </button>
          )}
        </div>
      )}
      {shown.showStroke && (
        <div className="flex items-center gap-1">
          <Palette size={16} className="text-gray-500" />
          <ColorPicker value={view.stroke ?? "#000000"} title={t("toolbar.stroke_color")} onChange={(stroke) => write({ stroke })} />
          {view.hasStrokeWidth && (
            <>
              <LineSquiggle size={14} className="ml-1 text-gray-500" />
              <Input
                type="number"
                className="h-8 w-16 text-sm"
                title={t("toolbar.stroke_width")}
                aria-label={t("toolbar.stroke_width")}
                min={String(sameType ? (kindTrait(view.type, "minStrokeWidth") ?? 0) : 0)}
                max="30"
                value={Math.round((view.strokeWidth ?? 0) * 10) / 10}
                onChange={(event) => write({ strokeWidth: Number(event.target.value) })}
              />
            </>
          )}
        </div>
      )}
      {shown.showFont && <FontFields fontFamily={view.fontFamily ?? ""} fontSize={view.fontSize} openList={openList} setOpenList={setOpenList} write={write} />}
      {shown.showValue && (
        <Input
          type="text"
          className={`!h-8 !w-48 !px-2 text-sm ${valueWarning ? "!border-red-300 bg-red-50 text-red-800" : ""}`}
          title={t("toolbar.value")}
          aria-label={t("toolbar.value")}
          aria-invalid={valueWarning}
          placeholder={sameType ? `${singularName} ${t("toolbar.value")}` : t("toolbar.value")}
          value={text}
          onChange={(event) => write({ text: event.target.value })}
        />
      )}
      <div className="flex items-center gap-3 border-l border-gray-200 pl-3">
        {ALIGN_BUTTONS.map((cluster, index) => (
          <div key={index} className="flex rounded bg-gray-100">
            {cluster.map(([alignment, Icon, key]) => (
              <button key={alignment} type="button" className={iconButton} title={t(key)} aria-label={t(key)} onClick={() => align(alignment)}>
                <Icon size={16} />
              </button>
            ))}
          </div>
        ))}
      </div>
    </div>
  );
}
