// JsBarcode's encoders of the offered formats, for counting modules and checking values.
import encoderModule, { type SymbologyEncoder, type SymbologyTable } from "jsbarcode/bin/barcodes";
import { BARCODE_FORMATS } from "../../model/kinds/barcode";

// The encoder table is a CommonJS module: the page's bundle hands over its
// whole exports object, the test runner its default export.
const symbologies: SymbologyTable = (encoderModule as { default?: SymbologyTable }).default ?? encoderModule;

/** The table also holds variants no barcode is offered in (UPCE, CODE128A, ...): those draw nothing. */
const OFFERED_FORMATS: ReadonlySet<string> = new Set(BARCODE_FORMATS);

/**
 * What a symbology cannot carry although its encoder lets it through:
 * CODE128's encoder takes U+00C8..U+00D3 as its own function and code-set
 * characters, and the pharmacode encoder reads the leading number of any text.
 */
const CARRIED_TEXT: ReadonlyMap<unknown, RegExp> = new Map([
  ["CODE128", /^[\x00-\x7f]+$/],
  ["pharmacode", /^[0-9]+$/],
]);

/** The encoder of an offered format built on the text with empty options, or undefined for any other format. */
export function barcodeEncoder(format: unknown, text: string): SymbologyEncoder | undefined {
  if (typeof format !== "string" || !OFFERED_FORMATS.has(format)) return undefined;
  return new symbologies[format](text, {});
}

/** True when the format can carry the text and its own encoder accepts it; an empty text or another format never is. */
export function isBarcodeValueValid(format: unknown, text: string): boolean {
  if (text === "") return false;
  if (CARRIED_TEXT.get(format)?.test(text) === false) return false;
  try {
    return barcodeEncoder(format, text)?.valid() === true;
  } catch {
    return false;
  }
}
