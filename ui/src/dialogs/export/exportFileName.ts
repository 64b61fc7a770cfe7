// The file name the save dialog suggests for an export.

// Characters that would make the name reach into a folder or that no file
// name should carry: path separators and control characters.
const UNSAFE = /[/\\\u0000-\u001f\u007f-\u009f]/g;

/** The label's name as a bare file name: separators and control characters become "_". */
export function bareFileName(name: string): string {
  return name.replace(UNSAFE, "_");
}

/** name-{dpi}dpi-YYYY-MM-DD, the date in UTC; an absent or empty name gives "design". */
export function exportBaseName(labelName: unknown, dpi: number, now: Date): string {
  const name = typeof labelName === "string" && labelName !== "" ? labelName : "design";
  return `${bareFileName(name)}-${dpi}dpi-${now.toISOString().slice(0, 10)}`;
}
