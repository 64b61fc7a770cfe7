// The text of a shape or a table cell as something that can always be
// measured and drawn. A record read from a file may hold a number, null or
// nothing at all in `text`; the record keeps that value, readers get a text.

/** The record's `text` as a string; a missing or null text is empty. */
export function shapeText(record: { text?: unknown } | null | undefined): string {
  try {
    return String(record?.text ?? "");
  } catch {
    // An object from a file can carry a `toString` member that is no
    // function, which makes String() throw; such a text shows as empty.
    return "";
  }
}
