// Texts created by the user get a box that hugs their text at their first
// render; texts loaded from a design keep their stored box.
const marks = new Set<string>();

/** Marks a new text shape so that its first render fits the box tightly to its text. */
export function markTextForAutoFit(id: string): void {
  marks.add(id);
}

/** True when the shape was marked; the mark is used up. */
export function takeAutoFitMark(id: string): boolean {
  return marks.delete(id);
}
