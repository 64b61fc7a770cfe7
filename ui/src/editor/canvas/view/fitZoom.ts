// Fitting the label into the drawing area and zooming with the wheel.
import { clamp, type Point } from "../geometry";

export const MIN_ZOOM = 0.5;
export const MAX_ZOOM = 20;
/** Share of the drawing area the fitted label takes on its tighter axis. */
const FIT_SHARE = 0.6;
/** Zoom change of one wheel notch. */
export const WHEEL_ZOOM_STEP = 0.25;

/** The zoom and stage position that show the label centred in the area. */
export interface StageView {
  zoom: number;
  position: Point;
}

/**
 * The fitted view of a label of labelWidth x labelHeight label px in an area
 * of areaWidth x areaHeight screen px: the zoom in steps of 0.25 (a step of
 * 0 counts as 1), the label centred.
 */
export function fitStageView(areaWidth: number, areaHeight: number, labelWidth: number, labelHeight: number): StageView {
  const vw = Math.max(1, areaWidth);
  const vh = Math.max(1, areaHeight);
  const lw = Math.max(1, labelWidth);
  const lh = Math.max(1, labelHeight);
  const raw = Math.min((vw / lw) * FIT_SHARE, (vh / lh) * FIT_SHARE);
  let stepped = Math.round(raw * 4) / 4;
  if (stepped === 0 || !Number.isFinite(stepped)) stepped = 1;
  const zoom = clamp(stepped, MIN_ZOOM, MAX_ZOOM);
  const finite = (value: number) => (Number.isFinite(value) ? value : 0);
  return { zoom, position: { x: finite((vw - lw * zoom) / 2), y: finite((vh - lh * zoom) / 2) } };
}

/**
 * The view after one wheel event: a notch down zooms out by 0.25, up zooms
 * in, within the limits; the label point under the pointer stays under it.
 */
export function wheelZoomView(scale: number, position: Point, pointer: Point, deltaY: number): StageView {
  const zoom = clamp(scale - WHEEL_ZOOM_STEP * Math.sign(deltaY), MIN_ZOOM, MAX_ZOOM);
  return {
    zoom,
    position: {
      x: pointer.x - ((pointer.x - position.x) / scale) * zoom,
      y: pointer.y - ((pointer.y - position.y) / scale) * zoom,
    },
  };
}
