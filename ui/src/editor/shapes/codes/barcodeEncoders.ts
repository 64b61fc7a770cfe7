// JsBarcode's encoders by format name, for counting modules and checking values.
import encoderModule, { type SymbologyEncoder, type SymbologyTable } from "jsbarcode/bin/barcodes";

// The encoder table is a CommonJS module: the page's bundle hands over its
// whole exports object, the test runner its default export.
const symbologies: SymbologyTable = (encoderModule as { default?: SymbologyTable }).default ?? encoderModule;

/** The encoder of a format built on the text with empty options, or undefined for an unknown format. */
export function barcodeEncoder(format: unknown, text: string): SymbologyEncoder | undefined {
  if (typeof format !== "string" || !Object.hasOwn(symbologies, format)) return undefined;
  return new symbologies[format](text, {});
}

/** True when the format's own encoder accepts the text; an empty text or an unknown format never is. */
export function isBarcodeValueValid(format: unknown, text: string): boolean {
  if (text === "") return false;
  try {
    return barcodeEncoder(format, text)?.valid() === true;
  } catch {
    return false;
  }
}
