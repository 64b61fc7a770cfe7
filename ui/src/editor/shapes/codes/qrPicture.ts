// The picture of a QR code shape: the smallest symbol for its text at its
// error-correction level, stretched over the box; the solid block when the
// code cannot be made.
import QRCode, { type QrBitBuffer, type QrSegment } from "qrcode-svg";
import { shapeText } from "../../model/shapeText";
import { solidBlockImage } from "../image/solidBlockImage";
import type { DrawnShape } from "../shapeNode";
import { SVG_DATA_URL_PREFIX } from "./barcodePicture";

export type QrFields = Pick<DrawnShape, "text" | "width" | "height" | "fill" | "stroke" | "level">;

const ECI_MODE = 0b0111;
const BYTE_MODE = 0b0100;
/** The ECI designator of UTF-8. */
const UTF8_ECI = 26;

/**
 * The data segment of a text that is not plain ASCII: the ECI designator of
 * UTF-8, then the text's UTF-8 bytes in byte mode. The generator writes a
 * segment's mode and count before its data, and the designator must come
 * first, so the segment writes the whole bit stream itself, the count as wide
 * as the generator wrote it for the chosen version.
 */
export function utf8Segment(bytes: Uint8Array): QrSegment {
  return {
    mode: BYTE_MODE,
    getLength: () => bytes.length,
    write(buffer: QrBitBuffer) {
      const countBits = buffer.getLengthInBits() - 4;
      buffer.buffer = [];
      buffer.length = 0;
      buffer.put(ECI_MODE, 4);
      buffer.put(UTF8_ECI, 8);
      buffer.put(BYTE_MODE, 4);
      buffer.put(bytes.length, countBits);
      for (const byte of bytes) buffer.put(byte, 8);
    },
  };
}

/**
 * The generator's own byte segment is right for ASCII only: it encodes each
 * UTF-16 unit apart (the two halves of a character beyond U+FFFF as two
 * characters) and puts a byte-order mark in front. Other texts get the
 * UTF-8 segment; the version the generator chose leaves room for it, as it
 * counts three bytes for the mark it would have written.
 */
function withUtf8Payload(code: QRCode, text: string): QRCode {
  if (/^[\x00-\x7f]*$/.test(text)) return code;
  code.qrcode.dataList = [utf8Segment(new TextEncoder().encode(text))];
  code.qrcode.dataCache = null;
  code.qrcode.make();
  return code;
}

export function qrPicture(shape: QrFields): string {
  try {
    const text = shapeText(shape);
    const code = new QRCode({
      content: text,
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
    return SVG_DATA_URL_PREFIX + encodeURIComponent(withUtf8Payload(code, text).svg());
  } catch {
    return solidBlockImage(shape);
  }
}
