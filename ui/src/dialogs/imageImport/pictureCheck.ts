// What a chosen file is, read from its bytes before anything decodes it: a
// picture of a kind the import reads, with its size from the header, and
// whole (the file does not end before its last block). A file that is no
// picture, one cut short and one too large to hold are refused here: the web
// view would otherwise decode a 20000 x 20000 picture into gigabytes first.

/** The picture kinds the import reads. */
export type PictureFormat = "png" | "jpeg" | "gif" | "bmp" | "webp";

/** The most pixels a picture may have; the import holds several copies of it at full size. */
export const MAX_PICTURE_PIXELS = 50_000_000;

export type PictureCheck =
  | { ok: true; format: PictureFormat; width: number; height: number }
  | { ok: false; reason: "not-picture" }
  | { ok: false; reason: "damaged" }
  | { ok: false; reason: "too-large"; width: number; height: number };

const notPicture: PictureCheck = { ok: false, reason: "not-picture" };
const damaged: PictureCheck = { ok: false, reason: "damaged" };

/** A picture's size as its header states it, and whether the file holds all of it. */
type Header = { width: number; height: number; whole: boolean } | "damaged";

const startsWith = (bytes: Uint8Array, signature: readonly number[], at = 0) =>
  bytes.length >= at + signature.length && signature.every((byte, i) => bytes[at + i] === byte);

const ascii = (text: string) => Array.from(text, (char) => char.charCodeAt(0));

// PNG: the size in IHDR; whole when the chunks run, each within the file, up to IEND.
function pngHeader(bytes: Uint8Array, view: DataView): Header {
  if (bytes.length < 24 || !startsWith(bytes, ascii("IHDR"), 12)) return "damaged";
  const width = view.getUint32(16);
  const height = view.getUint32(20);
  let at = 8;
  while (at + 8 <= bytes.length) {
    const end = at + 12 + view.getUint32(at);
    if (end > bytes.length) break;
    if (startsWith(bytes, ascii("IEND"), at + 4)) return { width, height, whole: true };
    at = end;
  }
  return { width, height, whole: false };
}

// Markers of the frame headers that carry a JPEG's size (SOF0-SOF15 but DHT, JPG and DAC).
const isFrameMarker = (marker: number) => marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc;

// JPEG: the size in the frame header; whole when the end-of-image marker follows the first scan
// (the coded data never holds FF D9, so the last one after the scan ends the picture).
function jpegHeader(bytes: Uint8Array, view: DataView): Header {
  let at = 2;
  let size: { width: number; height: number } | undefined;
  while (at + 4 <= bytes.length) {
    if (bytes[at] !== 0xff) return "damaged";
    const marker = bytes[at + 1];
    if (marker === 0xff) {
      at += 1;
      continue;
    }
    if (marker === 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
      at += 2;
      continue;
    }
    if (marker === 0xd9) return "damaged";
    const length = view.getUint16(at + 2);
    if (length < 2) return "damaged";
    if (isFrameMarker(marker)) {
      if (at + 9 > bytes.length) return "damaged";
      size = { height: view.getUint16(at + 5), width: view.getUint16(at + 7) };
    }
    if (marker === 0xda) {
      if (!size) return "damaged";
      const scan = at + 2 + length;
      for (let end = bytes.length - 2; end >= scan; end--) {
        if (bytes[end] === 0xff && bytes[end + 1] === 0xd9) return { ...size, whole: true };
      }
      return { ...size, whole: false };
    }
    at += 2 + length;
  }
  return size ? { ...size, whole: false } : "damaged";
}

// GIF: the size of its screen; whole when its blocks run up to the trailer.
function gifHeader(bytes: Uint8Array, view: DataView): Header {
  if (bytes.length < 13) return "damaged";
  const width = view.getUint16(6, true);
  const height = view.getUint16(8, true);
  const colourTable = (flags: number) => (flags & 0x80 ? 3 * 2 ** ((flags & 0x07) + 1) : 0);
  let at = 13 + colourTable(bytes[10]);
  // Skips a run of sub-blocks (a length byte, that many bytes) up to the empty one; undefined past the end.
  const skipSubBlocks = (from: number): number | undefined => {
    let here = from;
    while (here < bytes.length) {
      const length = bytes[here];
      if (length === 0) return here + 1;
      here += 1 + length;
    }
    return undefined;
  };
  while (at < bytes.length) {
    const block = bytes[at];
    let next: number | undefined;
    if (block === 0x3b) return { width, height, whole: true };
    if (block === 0x21) next = skipSubBlocks(at + 2);
    else if (block === 0x2c) {
      if (at + 10 > bytes.length) break;
      next = skipSubBlocks(at + 10 + colourTable(bytes[at + 9]) + 1);
    } else return "damaged";
    if (next === undefined) break;
    at = next;
  }
  return { width, height, whole: false };
}

// BMP: the size in the information header; whole when an uncompressed picture's rows all fit.
function bmpHeader(bytes: Uint8Array, view: DataView): Header {
  if (bytes.length < 26) return "damaged";
  const infoSize = view.getUint32(14, true);
  const pixels = view.getUint32(10, true);
  if (infoSize === 12) {
    const [width, height, bits] = [view.getUint16(18, true), view.getUint16(20, true), view.getUint16(24, true)];
    return { width, height, whole: pixels + Math.ceil((width * bits) / 32) * 4 * height <= bytes.length };
  }
  if (infoSize < 40 || bytes.length < 34) return "damaged";
  const width = Math.abs(view.getInt32(18, true));
  const height = Math.abs(view.getInt32(22, true));
  const bits = view.getUint16(28, true);
  const compression = view.getUint32(30, true);
  // Run-length and embedded pictures say nothing of their length; their rows are the decoder's to check.
  const rows = compression === 0 || compression === 3 ? Math.ceil((width * bits) / 32) * 4 * height : 1;
  return { width, height, whole: pixels + rows <= bytes.length };
}

// WebP: the size in its first chunk; whole when the file holds as many bytes as its RIFF header says.
function webpHeader(bytes: Uint8Array, view: DataView): Header {
  if (bytes.length < 30) return "damaged";
  const whole = view.getUint32(4, true) + 8 <= bytes.length;
  if (startsWith(bytes, ascii("VP8X"), 12)) {
    const side = (at: number) => (bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16)) + 1;
    return { width: side(24), height: side(27), whole };
  }
  if (startsWith(bytes, ascii("VP8L"), 12)) {
    if (bytes[20] !== 0x2f) return "damaged";
    const bits = view.getUint32(21, true);
    return { width: (bits & 0x3fff) + 1, height: ((bits >>> 14) & 0x3fff) + 1, whole };
  }
  if (startsWith(bytes, ascii("VP8 "), 12)) {
    if (!startsWith(bytes, [0x9d, 0x01, 0x2a], 23)) return "damaged";
    return { width: view.getUint16(26, true) & 0x3fff, height: view.getUint16(28, true) & 0x3fff, whole };
  }
  return "damaged";
}

const readers: readonly [PictureFormat, (bytes: Uint8Array) => boolean, (bytes: Uint8Array, view: DataView) => Header][] = [
  ["png", (b) => startsWith(b, [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), pngHeader],
  ["jpeg", (b) => startsWith(b, [0xff, 0xd8, 0xff]), jpegHeader],
  ["gif", (b) => startsWith(b, ascii("GIF87a")) || startsWith(b, ascii("GIF89a")), gifHeader],
  ["bmp", (b) => startsWith(b, ascii("BM")) && b.length >= 18, bmpHeader],
  ["webp", (b) => startsWith(b, ascii("RIFF")) && startsWith(b, ascii("WEBP"), 8), webpHeader],
];

/** What the bytes of a chosen file are: a whole picture of a kind the import reads and a size it can hold, or why not. */
export function checkPicture(bytes: Uint8Array): PictureCheck {
  const reader = readers.find(([, recognises]) => recognises(bytes));
  if (!reader) return notPicture;
  const [format, , readHeader] = reader;
  const header = readHeader(bytes, new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength));
  if (header === "damaged" || header.width < 1 || header.height < 1) return damaged;
  const { width, height } = header;
  if (width * height > MAX_PICTURE_PIXELS) return { ok: false, reason: "too-large", width, height };
  return header.whole ? { ok: true, format, width, height } : damaged;
}
