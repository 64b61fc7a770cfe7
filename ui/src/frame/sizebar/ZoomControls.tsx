// The size bar's zoom group: zoom out, the zoom value with its preset list,
// zoom in.
import { ZoomIn, ZoomOut } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useDesignStore } from "../../editor/store/designStore";
import { useI18n } from "../../i18n";
import { useKeyLayer } from "../../panels/primitives/keyLayers";
import { isCurrentPreset, presetZoom, steppedZoom, ZOOM_PRESETS, zoomText } from "./zoom";

export function ZoomControls() {
  const { t } = useI18n();
  const zoom = useDesignStore((state) => state.canvasScale);
  const setCanvasScale = useDesignStore((state) => state.setCanvasScale);
  const [open, setOpen] = useState(false);
  const valueRef = useRef<HTMLButtonElement>(null);
  const listRef = useRef<HTMLDivElement>(null);
  useKeyLayer(open, { onEscape: () => setOpen(false) });

  // A press outside the value and the list closes the list; listened to from the tick after it opens.
  useEffect(() => {
    if (!open) return;
    const onDown = (event: MouseEvent) => {
      const target = event.target as Node;
      if (valueRef.current?.contains(target) || listRef.current?.contains(target)) return;
      setOpen(false);
    };
    const timer = setTimeout(() => document.addEventListener("mousedown", onDown), 0);
    return () => {
      clearTimeout(timer);
      document.removeEventListener("mousedown", onDown);
    };
  }, [open]);

  const button = "flex h-8 w-10 items-center justify-center rounded-md text-gray-600 hover:bg-gray-100";
  return (
    <div className="flex items-center gap-1">
      <button type="button" className={button} title={t("setup_toolbar.zoom_out")} aria-label={t("setup_toolbar.zoom_out")} onClick={() => setCanvasScale(steppedZoom(zoom, -1))}>
        <ZoomOut size={16} />
      </button>
      <div className="relative">
        <button
          ref={valueRef}
          type="button"
          className="h-8 min-w-[50px] rounded-md px-2 text-sm text-gray-700 hover:bg-gray-100"
          title={t("setup_toolbar.select_zoom")}
          aria-expanded={open}
          onClick={() => setOpen(!open)}
        >
          {zoomText(zoom)}
        </button>
        {open && (
          <div
            ref={listRef}
            role="menu"
            className="absolute bottom-full left-1/2 z-50 mb-1 max-h-60 min-w-[80px] -translate-x-1/2 overflow-y-auto rounded-lg border border-gray-200 bg-white py-1 shadow-lg"
          >
            {ZOOM_PRESETS.map((percent) => (
              <button
                key={percent}
                type="button"
                role="menuitemradio"
                aria-checked={isCurrentPreset(percent, zoom)}
                className={`block w-full px-3 py-1 text-left text-sm ${isCurrentPreset(percent, zoom) ? "bg-blue-50 text-blue-600" : "text-gray-700 hover:bg-gray-100"}`}
                onClick={(event) => {
                  event.preventDefault();
                  event.stopPropagation();
                  setCanvasScale(presetZoom(percent));
                  setOpen(false);
                }}
              >
                {`${percent}%`}
              </button>
            ))}
          </div>
        )}
      </div>
      <button type="button" className={button} title={t("setup_toolbar.zoom_in")} aria-label={t("setup_toolbar.zoom_in")} onClick={() => setCanvasScale(steppedZoom(zoom, 1))}>
        <ZoomIn size={16} />
      </button>
    </div>
  );
}
