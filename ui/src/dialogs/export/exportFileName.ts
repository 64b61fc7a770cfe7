// The file name the save dialog suggests for an export.

// Characters that would make the name reach into a folder or that no file
// name should carry: path separators and control characters.
const UNSAFE = /[/\\\u0000-\u001f\u007f-\u009f]/g;

// Marks that turn the direction of the text around them: in a file name they
// make it read otherwise than it is (an ".exe" shown as "exe."), so none stays.
const BIDI_CONTROLS = /[\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/g;

/** The longest file name, in UTF-8 bytes, that the file systems of this platform take. */
export const MAX_FILE_NAME_BYTES = 255;

const encoder = new TextEncoder();
const utf8Length = (text: string) => encoder.encode(text).length;

/** The label's name as a bare file name: separators and control characters become "_", direction marks go. */
export function bareFileName(name: string): string {
  return name.replace(BIDI_CONTROLS, "").replace(UNSAFE, "_");
}

// The pieces of a text that a cut may not split: its user-perceived characters where the
// page can tell them, else its code points (a surrogate pair stays whole either way).
function characters(text: string): string[] {
  if (typeof Intl !== "undefined" && typeof Intl.Segmenter === "function") {
    return Array.from(new Intl.Segmenter(undefined, { granularity: "grapheme" }).segment(text), (part) => part.segment);
  }
  return Array.from(text);
}

/** The longest start of `text` of at most `bytes` UTF-8 bytes, cut between characters. */
export function cutToBytes(text: string, bytes: number): string {
  if (utf8Length(text) <= bytes) return text;
  let kept = "";
  let used = 0;
  for (const part of characters(text)) {
    const size = utf8Length(part);
    if (used + size > bytes) {
      // One character longer than all the room (a long run of combining marks) is cut between its code points.
      if (kept === "") for (const point of Array.from(part)) {
        const pointSize = utf8Length(point);
        if (used + pointSize > bytes) break;
        kept += point;
        used += pointSize;
      }
      break;
    }
    kept += part;
    used += size;
  }
  return kept;
}

/**
 * name-{dpi}dpi-YYYY-MM-DD.{extension}, the date in UTC; an absent or empty
 * name gives "design". The whole name is at most MAX_FILE_NAME_BYTES: a long
 * label name is cut, keeping the resolution, the date and the extension.
 */
export function exportFileName(labelName: unknown, dpi: number, now: Date, extension: string): string {
  const bare = typeof labelName === "string" ? bareFileName(labelName) : "";
  const name = bare !== "" ? bare : "design";
  const suffix = `-${bareFileName(String(dpi))}dpi-${now.toISOString().slice(0, 10)}`;
  const ending = `.${extension}`;
  const room = MAX_FILE_NAME_BYTES - utf8Length(ending);
  const nameRoom = room - utf8Length(suffix);
  const kept = nameRoom > 0 ? cutToBytes(name, nameRoom) : "";
  // A suffix that leaves no room for the name (a resolution read from odd settings) is cut itself.
  const stem = kept !== "" ? kept + suffix : cutToBytes(name + suffix, room);
  return stem + ending;
}
