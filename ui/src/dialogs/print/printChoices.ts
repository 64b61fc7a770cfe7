// What the print dialog's fields offer, and how typed numbers are read.
import type { TranslationKey } from "../../i18n";

export interface Choice {
  value: string;
  /** A translation key, or null when the value is shown as it is. */
  key: TranslationKey | null;
}

/**
 * The driver road's name by platform: macOS when the web view's user agent
 * says so, this system's own printing on Linux, else the Windows road; the
 * value sent is the same on every platform.
 */
export function driverRoadKey(userAgent: string): TranslationKey {
  const agent = userAgent.toLowerCase();
  if (agent.includes("mac")) return "print.protocol_macos";
  if (agent.includes("linux")) return "print.protocol_linux";
  return "print.protocol_windows";
}

/** The protocols in their fixed order. */
export function protocolChoices(userAgent: string): Choice[] {
  return [
    { value: "windows_printing", key: driverRoadKey(userAgent) },
    { value: "TSPL", key: "print.protocol_tspl" },
    { value: "ZPL", key: "print.protocol_zpl" },
    { value: "EPL", key: "print.protocol_epl" },
    { value: "CPCL", key: "print.protocol_cpcl" },
  ];
}

const STANDARD_DPIS = [203, 300, 600];

/** 203, 300 and 600, with the printer's own resolution added when it is another one above 0; ascending. */
export function dpiChoices(detected: number | null): Choice[] {
  const values = detected !== null && detected > 0 && !STANDARD_DPIS.includes(detected) ? [...STANDARD_DPIS, detected] : STANDARD_DPIS;
  return [...values].sort((a, b) => a - b).map((dpi) => ({ value: String(dpi), key: null }));
}

export const DEPTH_CHOICES: readonly Choice[] = [
  { value: "7", key: "print.depth_low" },
  { value: "12", key: "print.depth_medium" },
  { value: "15", key: "print.depth_high" },
];

/** A copy count typed into the field: at least 1, an empty field 1, fractions unchanged. */
export function copiesFromField(text: string): number {
  const number = text === "" ? 1 : Number(text);
  return Math.max(1, number);
}

/** A margin typed into the field, in mm: an empty field 0, anything else as its number. */
export function marginFromField(text: string): number {
  return text === "" ? 0 : Number(text);
}
