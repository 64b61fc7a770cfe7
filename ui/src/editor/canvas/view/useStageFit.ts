// Fits the label into the drawing area and centres it: at mount, when the
// area changes size and when the label's size changes.
import { useCallback, useLayoutEffect } from "react";
import { getLabelSize } from "../../model/labelMetrics";
import { designStore } from "../../store/designStore";
import { fitStageView } from "./fitZoom";
import type { Point } from "../geometry";

/** The window event that tells the canvas a new label size is in the globals. */
export const LABEL_SIZE_CHANGED = "labelSizeChanged";

export function useStageFit(width: number, height: number, setPosition: (position: Point) => void) {
  const fit = useCallback(() => {
    const size = getLabelSize("px")!;
    const store = designStore.getState();
    store.setCanvasSizePixels({ ...size });
    const view = fitStageView(width, height, size.width, size.height);
    if (view.zoom !== store.canvasScale) store.setCanvasScale(view.zoom);
    setPosition(view.position);
  }, [width, height, setPosition]);

  useLayoutEffect(() => {
    fit();
    window.addEventListener(LABEL_SIZE_CHANGED, fit);
    return () => window.removeEventListener(LABEL_SIZE_CHANGED, fit);
  }, [fit]);
}
