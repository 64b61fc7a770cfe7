// A QR code; `stroke` colours the modules, `fill` is the background.
import { defineKind } from "./shapeKind";

/** What a new QR code encodes until the user types something else. */
export const defaultQrText = "https://vorpin.app";

export const qrcodeKind = defineKind({
  type: "qrcode",
  traits: { encodesValue: true, describesLabel: true, savedAsPicture: true },
  own: {
    hasFill: true,
    hasStrokeWidth: false,
    strokeWidth: 0,
    text: defaultQrText,
    level: "M",
  },
});
