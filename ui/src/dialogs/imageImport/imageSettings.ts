// The import's settings, kept in local storage under imageProcessorSettings.
export interface ImageProcessorSettings {
  /** Grey level from which a pixel counts as white, 0..255. */
  threshold: number;
  invertColor: boolean;
  makeWhiteTransparent: boolean;
  smoothEdges: boolean;
  removeWhitespace: boolean;
}

export const IMAGE_SETTINGS_KEY = "imageProcessorSettings";
export const DEFAULT_THRESHOLD = Math.round(255 * 0.75);
/** 5 % of 255. */
export const THRESHOLD_STEP = 12.75;

export const defaultImageSettings: ImageProcessorSettings = {
  threshold: DEFAULT_THRESHOLD,
  invertColor: false,
  makeWhiteTransparent: true,
  smoothEdges: false,
  removeWhitespace: true,
};

/** The settings a stored text gives; a missing text or one that is no JSON gives the defaults. */
export function parseImageSettings(text: string | null): ImageProcessorSettings {
  if (!text) return { ...defaultImageSettings };
  try {
    const saved = JSON.parse(text) as Partial<ImageProcessorSettings>;
    return {
      threshold: saved.threshold || DEFAULT_THRESHOLD,
      invertColor: saved.invertColor ?? false,
      makeWhiteTransparent: saved.makeWhiteTransparent ?? true,
      smoothEdges: saved.smoothEdges ?? false,
      removeWhitespace: saved.removeWhitespace ?? true,
    };
  } catch (error) {
    console.error("Failed to parse saved image processor settings:", error);
    return { ...defaultImageSettings };
  }
}

export function loadImageSettings(): ImageProcessorSettings {
  try {
    return parseImageSettings(localStorage.getItem(IMAGE_SETTINGS_KEY));
  } catch {
    return { ...defaultImageSettings };
  }
}

export function saveImageSettings(settings: ImageProcessorSettings): void {
  const { threshold, invertColor, makeWhiteTransparent, smoothEdges, removeWhitespace } = settings;
  try {
    localStorage.setItem(IMAGE_SETTINGS_KEY, JSON.stringify({ threshold, invertColor, makeWhiteTransparent, smoothEdges, removeWhitespace }));
  } catch {
    // A full or closed storage keeps the old settings.
  }
}

/** The threshold as the header shows it. */
export const thresholdPercent = (threshold: number) => `${Math.round((threshold / 255) * 100)}%`;

/** The threshold one press of decrease (-1) or increase (+1) gives. */
export function steppedThreshold(threshold: number, direction: 1 | -1): number {
  return direction > 0 ? Math.min(255, threshold + THRESHOLD_STEP) : Math.max(0, threshold - THRESHOLD_STEP);
}
