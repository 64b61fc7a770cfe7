// The last label size, margin, shape and ruler unit, kept in local storage
// so that the next start begins with the label the user last worked on.
import type { LabelType } from "./labelGlobals";
import { readStored, writeStored } from "../../platform/pageGlobals";

export const LABEL_SETTINGS_KEY = "vorpin.labelSettings";

export type RulerUnit = "mm" | "in";

/** The stored record; sizes in mm, `updatedAt` in ms since 1970 UTC. */
export interface LabelSettings {
  version: 1;
  widthMm: number;
  heightMm: number;
  marginMm: number;
  labelType: LabelType;
  rulerUnit: RulerUnit;
  updatedAt: number;
}

/** What a caller hands to saveLabelSettings; type and unit are written unchecked. */
export interface LabelSettingsInput {
  widthMm: number;
  heightMm: number;
  marginMm: number;
  labelType: string;
  rulerUnit: string;
}

const isFiniteNumber = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

/** True when a label of these sizes (mm) can be set up: sides 10 to 200, margin 0 to 50 and at most half of each side. */
export function isValidLabelSize(widthMm: unknown, heightMm: unknown, marginMm: unknown): boolean {
  if (!isFiniteNumber(widthMm) || !isFiniteNumber(heightMm) || !isFiniteNumber(marginMm)) return false;
  const sideOk = (side: number) => side >= 10 && side <= 200;
  return (
    sideOk(widthMm) &&
    sideOk(heightMm) &&
    marginMm >= 0 &&
    marginMm <= 50 &&
    marginMm <= widthMm / 2 &&
    marginMm <= heightMm / 2
  );
}

/** The stored settings, cleaned, or null when there are none or they are not usable. */
export function loadLabelSettings(now: () => number = Date.now): LabelSettings | null {
  const text = readStored(LABEL_SETTINGS_KEY);
  if (!text) return null;
  let stored: unknown;
  try {
    stored = JSON.parse(text);
  } catch {
    return null;
  }
  if (stored === null || typeof stored !== "object" || Array.isArray(stored)) return null;
  const record = stored as Record<string, unknown>;
  if (record.version !== 1) return null;
  const { labelType, rulerUnit, widthMm, heightMm, marginMm } = record;
  if (labelType !== "rectangle" && labelType !== "circle") return null;
  if (rulerUnit !== "mm" && rulerUnit !== "in") return null;
  if (!isFiniteNumber(widthMm) || !isFiniteNumber(heightMm) || !isFiniteNumber(marginMm)) return null;
  // A round label is as high as it is wide, whatever height was stored.
  const height = labelType === "circle" ? widthMm : heightMm;
  if (!isValidLabelSize(widthMm, height, marginMm)) return null;
  return {
    version: 1,
    widthMm,
    heightMm: height,
    marginMm,
    labelType,
    rulerUnit,
    updatedAt: isFiniteNumber(record.updatedAt) ? record.updatedAt : now(),
  };
}

/** Stores the settings; a size that is not valid writes nothing and keeps the stored record. */
export function saveLabelSettings(settings: LabelSettingsInput, now: () => number = Date.now): void {
  const height = settings.labelType === "circle" ? settings.widthMm : settings.heightMm;
  if (!isValidLabelSize(settings.widthMm, height, settings.marginMm)) return;
  const record = {
    version: 1,
    widthMm: settings.widthMm,
    heightMm: height,
    marginMm: settings.marginMm,
    labelType: settings.labelType,
    rulerUnit: settings.rulerUnit,
    updatedAt: now(),
  };
  writeStored(LABEL_SETTINGS_KEY, JSON.stringify(record));
}
