// What the open and import paths tell the user when a design did not load as
// it was stated: a label size that fell back, shapes dropped, shapes changed.
import { t } from "../../i18n";
import type { RefusedSize } from "./designImport";

/** How a design loaded, against what its label and content stated. */
export interface LoadOutcome {
  /** Shape records the content held. */
  found: number;
  /** Records loaded. */
  kept: number;
  /** Loaded records that hold another value than the content's, or a kind it did not name. */
  changed: number;
  /** The stated size, when a side of it fell back. */
  refusedSize?: RefusedSize;
  /** The label size taken, in mm. */
  label: { width: number; height: number };
}

// A stated side as the user reads it: a number to two decimals, anything else briefly as text.
function shownSide(value: unknown): string {
  if (typeof value === "number") return Number.isFinite(value) && Math.abs(value) < 1e21 ? String(Math.round(value * 100) / 100) : String(value);
  const text = typeof value === "string" ? value : JSON.stringify(value) ?? String(value);
  return text.length > 20 ? `${text.slice(0, 20)}…` : text;
}

const shownSize = (width: unknown, height: unknown) => `${shownSide(width)} × ${shownSide(height)}`;

/** The warning to show after a design loaded, or null when it loaded as stated. */
export function loadWarning({ found, kept, changed, refusedSize, label }: LoadOutcome): string | null {
  const parts: string[] = [];
  if (refusedSize) {
    parts.push(t("open.warning_label_size", { value: shownSize(refusedSize.width, refusedSize.height), size: shownSize(label.width, label.height) }));
  }
  const dropped = found - kept;
  if (found > 0 && kept === 0) parts.push(t("open.warning_invalid_shapes_all"));
  else if (dropped + changed > 0) parts.push(t("open.warning_shapes_changed", { n: dropped + changed, total: found }));
  return parts.length > 0 ? parts.join(" ") : null;
}
