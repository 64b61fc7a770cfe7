// A one-dimensional barcode; `stroke` colours bars and value, `fill` is the background.
import { defineKind } from "./shapeKind";

/** The symbologies a barcode can take. */
export const BARCODE_FORMATS = [
  "CODE39",
  "CODE93",
  "CODE128",
  "EAN13",
  "EAN8",
  "EAN5",
  "EAN2",
  "UPC",
  "ITF14",
  "ITF",
  "MSI",
  "pharmacode",
  "codabar",
] as const;

export type BarcodeFormat = (typeof BARCODE_FORMATS)[number];

export const barcodeKind = defineKind({
  type: "barcode",
  traits: { font: "withValue", encodesValue: true, describesLabel: true, savedAsPicture: true },
  withFont: true,
  own: {
    fontSize: 9,
    hasFill: true,
    hasStrokeWidth: false,
    strokeWidth: 0,
    text: "123456789",
    format: "CODE128",
    flat: false,
    displayValue: true,
    textMargin: 0,
    textAlign: "center",
  },
});
