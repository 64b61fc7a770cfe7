// A one-dimensional barcode; `stroke` colours bars and value, `fill` is the background.
import { relativeShapeSize } from "../labelMetrics";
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
  traits: {
    nameKeys: ["type.barcode", "type.barcodes"],
    font: "withValue",
    encodesValue: true,
    describesLabel: true,
    savedAsPicture: true,
    valueHasFormat: true,
    fontFields: "code",
    ownSection: { id: "barcode", onlyOne: false },
    newShape: () => ({
      width: relativeShapeSize(0.7, 5, 50),
      height: relativeShapeSize(0.35, 5, 20),
      fontSize: relativeShapeSize(0.08, 1, 8),
    }),
  },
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
