// The zoom of the size bar: buttons, presets, limits, its text, and the zoom
// kept across starts.
import { readStored, writeStored } from "../../platform/pageGlobals";

export const ZOOM_PRESETS = [25, 50, 75, 100, 125, 150, 175, 200, 225, 250, 300, 400, 500] as const;
export const MIN_BAR_ZOOM = 0.5;
export const MAX_BAR_ZOOM = 20;
export const ZOOM_BUTTON_STEP = 0.25;
export const GRID_CONTROLS_KEY = "gridControlsSettings";

const held = (zoom: number) => Math.min(MAX_BAR_ZOOM, Math.max(MIN_BAR_ZOOM, zoom));

/** The zoom after zoom in (+1) or zoom out (-1). */
export const steppedZoom = (zoom: number, direction: 1 | -1) => held(zoom + direction * ZOOM_BUTTON_STEP);

/** The zoom a preset in percent sets. */
export const presetZoom = (percent: number) => held(percent / 100);

/** "110%". */
export const zoomText = (zoom: number) => `${Math.round(zoom * 100)}%`;

/** True for the preset the zoom is at. */
export const isCurrentPreset = (percent: number, zoom: number) => Math.abs(percent - zoom * 100) <= 0.1;

/** The stored zoom, when the stored settings parse and hold one. */
export function loadStoredZoom(): number | undefined {
  const text = readStored(GRID_CONTROLS_KEY);
  if (text === null) return undefined;
  try {
    const settings = JSON.parse(text);
    return settings && typeof settings === "object" && "canvasScale" in settings ? settings.canvasScale : undefined;
  } catch (error) {
    console.error("Failed to parse saved grid controls settings:", error);
    return undefined;
  }
}

export function storeZoom(zoom: number): void {
  writeStored(GRID_CONTROLS_KEY, JSON.stringify({ canvasScale: zoom }));
}

/** The size bar's text: whole mm or inches to two decimals; a circle shows its width twice. */
export function sizeText(width: number, height: number, unit: string, circle: boolean): string {
  const show = (value: number) => (unit === "in" ? value.toFixed(2) : String(Math.round(value)));
  const side = circle ? width : height;
  return `${show(width)} × ${show(side)} ${unit === "in" ? "in" : "mm"}`;
}
