// The resolution written into a PNG file, so that other programs show and
// print the picture at the label's size instead of at 96 dots per inch.
//
// A PNG file: the 8-byte signature, then chunks of a 4-byte big-endian data
// length, a 4-byte type, the data and a CRC-32 of type and data. The first
// chunk is IHDR; a pHYs chunk (9 bytes of data: pixels per unit across, then
// down, as 4-byte numbers, and the unit, 1 for the metre) must come before
// the first IDAT.

const SIGNATURE_LENGTH = 8;
const METRES_PER_INCH = 0.0254;

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

/** The CRC-32 that PNG chunks carry, over the given bytes. */
export function pngCrc(bytes: Uint8Array): number {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// A chunk as the file holds it: length, type, data, CRC.
function chunk(type: string, data: Uint8Array): Uint8Array {
  const out = new Uint8Array(12 + data.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, data.length);
  for (let i = 0; i < 4; i++) out[4 + i] = type.charCodeAt(i);
  out.set(data, 8);
  view.setUint32(8 + data.length, pngCrc(out.subarray(4, 8 + data.length)));
  return out;
}

/** Dots per metre for a resolution in dots per inch, to the nearest whole dot. */
export function dotsPerMetre(dpi: number): number {
  return Math.round(dpi / METRES_PER_INCH);
}

/**
 * The PNG with its resolution set to `dpi` in both directions: a pHYs chunk
 * right after IHDR, in place of any the file had. Bytes that are not a PNG
 * with an IHDR chunk, or a resolution that is not a positive number, come
 * back unchanged.
 */
export function withPngResolution(png: Uint8Array, dpi: number): Uint8Array {
  const perMetre = dotsPerMetre(dpi);
  if (!(perMetre > 0) || perMetre > 0xffffffff || png.length < SIGNATURE_LENGTH + 12) return png;
  const view = new DataView(png.buffer, png.byteOffset, png.byteLength);
  const typeAt = (offset: number) => String.fromCharCode(...png.subarray(offset + 4, offset + 8));
  if (typeAt(SIGNATURE_LENGTH) !== "IHDR") return png;

  const data = new Uint8Array(9);
  const fields = new DataView(data.buffer);
  fields.setUint32(0, perMetre);
  fields.setUint32(4, perMetre);
  data[8] = 1;
  const physical = chunk("pHYs", data);

  // The chunks after IHDR, with any pHYs of the file's own left out.
  const parts: Uint8Array[] = [];
  const afterHeader = SIGNATURE_LENGTH + 12 + view.getUint32(SIGNATURE_LENGTH);
  if (afterHeader > png.length) return png;
  parts.push(png.subarray(0, afterHeader), physical);
  let offset = afterHeader;
  while (offset + 12 <= png.length) {
    const end = offset + 12 + view.getUint32(offset);
    if (end > png.length) break;
    if (typeAt(offset) !== "pHYs") parts.push(png.subarray(offset, end));
    offset = end;
  }
  if (offset < png.length) parts.push(png.subarray(offset));

  const out = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    out.set(part, at);
    at += part.length;
  }
  return out;
}
