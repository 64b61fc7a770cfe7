// How the dialogs word a failed call in their message boxes.

/** A failure's text: the message of an error raised on the page, else the rejection's value as text. */
export function failureText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
