// The ids of new text shapes whose box is to fit their text when they are
// first measured: marked by whoever creates the shape, taken by the text
// renderer at its first render.
const marks = new Set<string>();

/** Marks a text shape, by id, for a fit of its box to its content. */
export function markTextForAutoFit(id: string): void {
  marks.add(id);
}

/** Whether the id was marked; the mark is removed. */
export function takeAutoFitMark(id: string): boolean {
  return marks.delete(id);
}
