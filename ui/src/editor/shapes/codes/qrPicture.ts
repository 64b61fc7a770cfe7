// The picture of a QR code shape: the smallest symbol for its text at its
// error-correction level, stretched over the box; the solid block when the
// code cannot be made.
import QRCode from "qrcode-svg";
import { shapeText } from "../../model/shapeText";
import { solidBlockImage } from "../image/solidBlockImage";
import type { DrawnShape } from "../shapeNode";
import { SVG_DATA_URL_PREFIX } from "./barcodePicture";

export type QrFields = Pick<DrawnShape, "text" | "width" | "height" | "fill" | "stroke" | "level">;

export function qrPicture(shape: QrFields): string {
  try {
    const code = new QRCode({
      content: shapeText(shape),
      width: shape.width,
      height: shape.height,
      padding: 0,
      background: shape.fill,
      color: shape.stroke,
      ecl: shape.level,
      join: true,
      // The generator's module grid is column-major: swapped, the symbol reads the standard way.
      swap: true,
      xmlDeclaration: false,
    });
    return SVG_DATA_URL_PREFIX + encodeURIComponent(code.svg());
  } catch {
    return solidBlockImage(shape);
  }
}
