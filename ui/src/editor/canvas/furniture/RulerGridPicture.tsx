// The rulers and the grid as one node on the canvas's layer, cached as a
// bitmap that is made again only when the zoom, the label size, the unit,
// the theme or the two switches change. It never takes the pointer.
import type Konva from "konva";
import { useCallback, useLayoutEffect, useMemo, useRef } from "react";
import { Shape } from "react-konva";
import { getLabelSize } from "../../model/labelMetrics";
import { nativeContext } from "../../shapes/konvaInternals";
import { cachePixelRatio, marksBounds, paintRulerGrid } from "./rulerGridPicture";
import { gridLines, rulerMarks, type RulerFrame } from "./rulerMarks";

export interface RulerGridPictureProps {
  zoom: number;
  unit: string;
  theme: string;
  showRulers: boolean;
  showGrid: boolean;
  /** Label px; only its changes matter here, the marks read the label globals. */
  labelWidth: number;
  labelHeight: number;
}

/** The label's size in the ruler unit; any unit but inches counts as millimetres. */
function frameFor(unit: string): RulerFrame {
  const size = getLabelSize(unit === "in" ? "in" : "mm")!;
  return { width: size.width, height: size.height, pxPerUnit: size.scale };
}

export function RulerGridPicture({ zoom, unit, theme, showRulers, showGrid, labelWidth, labelHeight }: RulerGridPictureProps) {
  const nodeRef = useRef<Konva.Shape>(null);
  const picture = useMemo(() => {
    const frame = frameFor(unit);
    const rulers = showRulers ? rulerMarks(zoom, unit, theme, frame) : null;
    const grid = showGrid ? gridLines(zoom, unit, frame) : [];
    return { rulers, grid, bounds: marksBounds([...grid, ...(rulers?.lines ?? [])], rulers?.texts ?? []) };
  }, [zoom, unit, theme, showRulers, showGrid, labelWidth, labelHeight]);

  // The same function at every render of the canvas, so that the node counts as unchanged.
  const paint = useCallback(
    (context: Konva.Context) => paintRulerGrid(nativeContext(context), picture.grid, picture.rulers),
    [picture],
  );

  useLayoutEffect(() => {
    const node = nodeRef.current;
    if (!node) return;
    node.clearCache();
    const ratio = picture.bounds && cachePixelRatio(picture.bounds, zoom, window.devicePixelRatio || 1);
    if (picture.bounds && ratio !== null) node.cache({ ...picture.bounds, pixelRatio: ratio });
    node.getLayer()?.batchDraw();
  }, [picture, zoom]);

  if (!picture.bounds) return null;
  return (
    <Shape
      ref={nodeRef}
      id="canvas-rulers-grid"
      listening={false}
      perfectDrawEnabled={false}
      sceneFunc={paint}
    />
  );
}
