import { describe, expect, it } from "vitest";
import { isBarcodeValueValid } from "./barcodeEncoders";

describe("barcode value check by the format's encoder", () => {
  it.each<[string, string, boolean]>([
    ["EAN13", "123", false],
    ["EAN13", "1234567890128", true],
    ["EAN13", "123456789012", true],
    ["EAN13", "1234567890127", false],
    ["EAN8", "1234567", true],
    ["UPC", "012345678905", true],
    ["ITF", "12345", false],
    ["ITF", "123456", true],
    ["CODE39", "AB_C", false],
    ["CODE39", "ABC-123456", true],
    ["CODE128", "any text 123", true],
    ["CODE128", "tab\tand\x7f", true],
    // The encoder's own function and code-set characters, and other letters beyond ASCII.
    ["CODE128", "CRÈME", false],
    ["CODE128", "Ï01", false],
    ["CODE128", "\u00d3x", false],
    ["CODE128", "café", false],
    ["MSI", "12a", false],
    ["pharmacode", "2", false],
    ["pharmacode", "131070", true],
    ["pharmacode", "131071", false],
    ["pharmacode", "12abc", false],
    ["pharmacode", " 12", false],
    ["pharmacode", "1e3", false],
    ["pharmacode", "0012", true],
    ["codabar", "1234567890", true],
    ["CODE128", "", false],
    ["QRCODE", "123", false],
    ["toString", "123", false],
    // Variants in the encoder table that no barcode is offered in.
    ["UPCE", "01245714", false],
    ["CODE128A", "ABC", false],
    ["GenericBarcode", "123", false],
  ])("%s %j is %s", (format, text, valid) => {
    expect(isBarcodeValueValid(format, text)).toBe(valid);
  });
});
