// The header's title: the label's name and its size in the ruler unit.
import { getLabelSize, lengthText } from "../editor/model/labelMetrics";

/** "name (W × Hunit)"; a missing name shows as the placeholder, any unit but inches counts as mm. */
export function headerTitle(labelName: string | undefined, placeholder: string, rulerUnit: string): string {
  const unit = rulerUnit === "in" ? "in" : "mm";
  const size = getLabelSize(unit)!;
  return `${labelName || placeholder} (${lengthText(size.width)} × ${lengthText(size.height)}${unit})`;
}
