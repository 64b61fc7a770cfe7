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
    ["MSI", "12a", false],
    ["pharmacode", "2", false],
    ["pharmacode", "131070", true],
    ["pharmacode", "131071", false],
    ["codabar", "1234567890", true],
    ["CODE128", "", false],
    ["QRCODE", "123", false],
    ["toString", "123", false],
  ])("%s %j is %s", (format, text, valid) => {
    expect(isBarcodeValueValid(format, text)).toBe(valid);
  });
});
