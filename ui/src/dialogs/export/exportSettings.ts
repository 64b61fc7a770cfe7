// The export dialog's choices of the last export that succeeded, kept in
// local storage as {"format","dpi","includeBackground"}.

export const EXPORT_SETTINGS_KEY = "exportSettings";

export interface ExportSettings {
  /** "png", "pdf" or "json"; a stored value is taken as it is. */
  format: string;
  dpi: number;
  includeBackground: boolean;
}

export const INITIAL_EXPORT_SETTINGS: ExportSettings = { format: "png", dpi: 203, includeBackground: false };

/** The settings in a stored text; each absent, empty, zero or false member gives its initial value. */
export function parseExportSettings(text: string): ExportSettings {
  const stored = JSON.parse(text) as Partial<ExportSettings> | null;
  return {
    format: stored?.format || INITIAL_EXPORT_SETTINGS.format,
    dpi: stored?.dpi || INITIAL_EXPORT_SETTINGS.dpi,
    includeBackground: stored?.includeBackground || INITIAL_EXPORT_SETTINGS.includeBackground,
  };
}

export function exportSettingsText(settings: ExportSettings): string {
  return JSON.stringify({ format: settings.format, dpi: settings.dpi, includeBackground: settings.includeBackground });
}
