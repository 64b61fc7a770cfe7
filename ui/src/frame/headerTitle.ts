// The header's title: the label's name and its size in the ruler unit.
import { getLabelSize } from "../editor/model/labelMetrics";

/** A length to the nearest hundredth, trailing zeros dropped. */
const hundredths = (value: number) => String(Math.round(value * 100) / 100);

/** "name (W × Hunit)"; a missing name shows as the placeholder, any unit but inches counts as mm. */
export function headerTitle(labelName: string | undefined, placeholder: string, rulerUnit: string): string {
  const unit = rulerUnit === "in" ? "in" : "mm";
  const size = getLabelSize(unit)!;
  return `${labelName || placeholder} (${hundredths(size.width)} × ${hundredths(size.height)}${unit})`;
}
