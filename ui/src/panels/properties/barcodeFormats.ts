// The barcode formats as the panel offers them, with the message and the
// example shown when a value does not fit.
import { BARCODE_FORMATS } from "../../editor/model/kinds/barcode";
import type { TranslationKey } from "../../i18n";

export interface BarcodeFormatHelp {
  message: TranslationKey;
  example: string;
}

export const barcodeFormatHelp: Record<(typeof BARCODE_FORMATS)[number], BarcodeFormatHelp> = {
  CODE39: { message: "barcode.err_code39", example: "ABC-123456" },
  CODE93: { message: "barcode.err_code39", example: "ABC-123456" },
  CODE128: { message: "barcode.err_code128", example: "ABC-123456" },
  EAN13: { message: "barcode.err_ean13", example: "1234567890128" },
  EAN8: { message: "barcode.err_ean8", example: "12345670" },
  EAN5: { message: "barcode.err_ean5", example: "01234" },
  EAN2: { message: "barcode.err_ean2", example: "01" },
  UPC: { message: "barcode.err_upc", example: "012345678905" },
  ITF14: { message: "barcode.err_itf14", example: "10012345000017" },
  ITF: { message: "barcode.err_itf", example: "123456" },
  MSI: { message: "barcode.err_msi", example: "1234567890" },
  pharmacode: { message: "barcode.err_pharmacode", example: "1234" },
  codabar: { message: "barcode.err_codabar", example: "1234567890" },
};

/** A format's shown name: its first letter in upper case. */
export const shownFormatName = (format: unknown) => {
  const name = String(format ?? "");
  return name.charAt(0).toUpperCase() + name.slice(1);
};

/** The help of one of the thirteen formats; none for a format a stored design brought from elsewhere. */
export const formatHelp = (format: unknown): BarcodeFormatHelp | undefined =>
  typeof format === "string" && Object.hasOwn(barcodeFormatHelp, format) ? barcodeFormatHelp[format as keyof typeof barcodeFormatHelp] : undefined;

export const barcodeFormatOptions = () => BARCODE_FORMATS.map((format) => ({ value: format as string, label: shownFormatName(format) }));
