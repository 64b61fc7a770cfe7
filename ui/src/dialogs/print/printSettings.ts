// The print dialog's lasting choices, kept in local storage under
// `printSettings` as JSON text. The number of copies is never kept.

export const PRINT_SETTINGS_KEY = "printSettings";

export interface PrintSettings {
  printerName: string;
  /** "windows_printing", "TSPL", "ZPL", "EPL" or "CPCL". */
  protocol: string;
  dpi: number;
  /** Left and top margin in mm. */
  offsetX: number;
  offsetY: number;
  rotate90: boolean;
  /** 7 (low), 12 (medium) or 15 (high). */
  printDepth: number;
}

export const INITIAL_PRINT_SETTINGS: Readonly<PrintSettings> = {
  printerName: "",
  protocol: "windows_printing",
  dpi: 203,
  offsetX: 0,
  offsetY: 0,
  rotate90: false,
  printDepth: 12,
};

export type RestoredPrintSettings = { settings: PrintSettings; error?: unknown };

/**
 * The settings from the stored text: each value as stored, or its initial
 * value when the stored one is absent, empty, zero or false; the printer
 * name only when one is stored. No text keeps the initial values; text that
 * is not JSON keeps them too and gives the parse error.
 */
export function restorePrintSettings(text: string | null, initial: PrintSettings = INITIAL_PRINT_SETTINGS): RestoredPrintSettings {
  if (text === null) return { settings: { ...initial } };
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch (error) {
    return { settings: { ...initial }, error };
  }
  // JSON that is not an object (a number, null) holds no setting.
  const stored = (typeof parsed === "object" && parsed !== null ? parsed : {}) as Record<string, unknown>;
  const pick = <K extends keyof PrintSettings>(key: K): PrintSettings[K] => (stored[key] || initial[key]) as PrintSettings[K];
  return {
    settings: {
      printerName: pick("printerName"),
      protocol: pick("protocol"),
      dpi: pick("dpi"),
      offsetX: pick("offsetX"),
      offsetY: pick("offsetY"),
      rotate90: pick("rotate90"),
      printDepth: pick("printDepth"),
    },
  };
}

/** The stored text: the seven keys in their fixed order. */
export function printSettingsText(settings: PrintSettings): string {
  const { printerName, protocol, dpi, offsetX, offsetY, rotate90, printDepth } = settings;
  return JSON.stringify({ printerName, protocol, dpi, offsetX, offsetY, rotate90, printDepth });
}
