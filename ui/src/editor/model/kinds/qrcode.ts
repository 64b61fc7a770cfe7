// A QR code; `stroke` colours the modules, `fill` is the background.
import { relativeShapeSize } from "../labelMetrics";
import { defineKind } from "./shapeKind";

/** What a new QR code encodes until the user types something else. */
export const defaultQrText = "https://vorpin.app";

export const qrcodeKind = defineKind({
  type: "qrcode",
  traits: {
    nameKeys: ["type.qrcode", "type.qrcodes"],
    encodesValue: true,
    describesLabel: true,
    savedAsPicture: true,
    ownSection: { id: "qrcode", onlyOne: false },
    newShape: () => {
      const side = relativeShapeSize(0.5, 5, 35);
      return { width: side, height: side };
    },
  },
  own: {
    hasFill: true,
    hasStrokeWidth: false,
    strokeWidth: 0,
    text: defaultQrText,
    level: "M",
  },
});
