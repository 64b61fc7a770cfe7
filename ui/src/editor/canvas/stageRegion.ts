// Pictures of a region of the stage at a pixel ratio, for the thumbnail,
// the export and the print preview: a side of L px becomes round(L × ratio)
// device pixels, so a label of M mm at D dots per inch is
// round(M / 25.4 × D) pixels a side, as many dots as a printer gives it.
import type Konva from "konva";

/** A region of the stage in its container's px (label px at scale 1 and position 0). */
export interface StageRegion {
  x: number;
  y: number;
  width: number;
  height: number;
}

/**
 * What to ask Konva for: a canvas cuts its size to whole pixels, so each side
 * is asked a quarter pixel longer than the rounded size, and the cut lands on it.
 */
export function regionRequest(region: StageRegion, pixelRatio: number) {
  const side = (length: number) => (Math.max(1, Math.round(length * pixelRatio)) + 0.25) / pixelRatio;
  return { x: region.x, y: region.y, width: side(region.width), height: side(region.height), pixelRatio };
}

/**
 * Konva name of nodes that only help editing (the guide of a path text) and
 * are never part of a picture of the label.
 */
export const EDITING_AID_NAME = "editing-aid";

/**
 * The region drawn at the pixel ratio into a new canvas, transparent where
 * nothing is drawn; editing aids are left out.
 */
export function renderStageRegion(stage: Konva.Stage, region: StageRegion, pixelRatio: number): HTMLCanvasElement {
  const aids = stage.find(`.${EDITING_AID_NAME}`).filter((node) => node.visible());
  aids.forEach((node) => node.visible(false));
  try {
    return stage.toCanvas(regionRequest(region, pixelRatio));
  } finally {
    aids.forEach((node) => node.visible(true));
  }
}
