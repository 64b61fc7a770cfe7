// Whether a PNG's image data holds every row its header declares. A file
// whose chunks all run up to IEND can still carry a zlib stream that stops
// early; the web view then shows the rows it got over a blank rest and calls
// the picture loaded. The stream is inflated away from the page's thread
// (DecompressionStream) and only counted, up to the size the rows take.

// Samples per pixel of each colour type: grey, RGB, palette, grey and alpha, RGBA.
const channels: Readonly<Record<number, number>> = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };

// The passes of Adam7 interlacing: first column and row, and their steps.
const adam7 = [
  [0, 0, 8, 8],
  [4, 0, 8, 8],
  [0, 4, 4, 8],
  [2, 0, 4, 4],
  [0, 2, 2, 4],
  [1, 0, 2, 2],
  [0, 1, 1, 2],
] as const;

/** The bytes of filtered rows the header declares, each row with its filter byte; undefined for a header it cannot read. */
export function declaredImageBytes(bytes: Uint8Array): number | undefined {
  if (bytes.length < 33) return undefined;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const [width, height] = [view.getUint32(16), view.getUint32(20)];
  const [depth, colour, interlace] = [bytes[24], bytes[25], bytes[28]];
  const samples = channels[colour];
  if (samples === undefined) return undefined;
  const rowBytes = (pixels: number) => (pixels === 0 ? 0 : 1 + Math.ceil((pixels * samples * depth) / 8));
  if (interlace === 0) return height * rowBytes(width);
  let total = 0;
  for (const [column, row, columnStep, rowStep] of adam7) {
    const passWidth = Math.ceil(Math.max(0, width - column) / columnStep);
    const passHeight = Math.ceil(Math.max(0, height - row) / rowStep);
    if (passWidth > 0) total += passHeight * rowBytes(passWidth);
  }
  return total;
}

/** The zlib stream of the file's IDAT chunks, in order (the chunk walk of the header check found them whole). */
function imageData(bytes: Uint8Array): Uint8Array[] {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const parts: Uint8Array[] = [];
  for (let at = 8; at + 8 <= bytes.length; ) {
    const length = view.getUint32(at);
    const type = String.fromCharCode(bytes[at + 4], bytes[at + 5], bytes[at + 6], bytes[at + 7]);
    if (type === "IEND") break;
    if (type === "IDAT") parts.push(bytes.subarray(at + 8, Math.min(bytes.length, at + 8 + length)));
    at += 12 + length;
  }
  return parts;
}

/** Whether the PNG's image data inflates to every row the header declares. */
export async function pngRowsComplete(bytes: Uint8Array): Promise<boolean> {
  const needed = declaredImageBytes(bytes);
  if (needed === undefined) return false;
  const stream = new Blob(imageData(bytes) as BlobPart[]).stream().pipeThrough(new DecompressionStream("deflate"));
  const reader = stream.getReader();
  let inflated = 0;
  try {
    while (inflated < needed) {
      const { done, value } = await reader.read();
      if (done) return false;
      inflated += value.byteLength;
    }
    return true;
  } catch {
    // The stream stops inside a block, or is no zlib stream at all.
    return false;
  } finally {
    void reader.cancel().catch(() => undefined);
  }
}
