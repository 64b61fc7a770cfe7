import { describe, expect, it } from "vitest";
import { declaredImageBytes, pngRowsComplete } from "./pngPixelData";

const u32be = (n: number) => [(n >>> 24) & 255, (n >>> 16) & 255, (n >>> 8) & 255, n & 255];
const chunk = (type: string, data: Uint8Array) =>
  Uint8Array.from([...u32be(data.length), ...Array.from(type, (c) => c.charCodeAt(0)), ...data, 0, 0, 0, 0]);
const signature = Uint8Array.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

// A PNG of the given header whose image data is `data`, split over `parts` IDAT chunks; the chunks run up to IEND.
function png(width: number, height: number, data: Uint8Array, { depth = 8, colour = 2, interlace = 0, parts = 1 } = {}) {
  const header = Uint8Array.from([...u32be(width), ...u32be(height), depth, colour, 0, 0, interlace]);
  const step = Math.ceil(data.length / parts);
  const idat = Array.from({ length: parts }, (_, i) => chunk("IDAT", data.subarray(i * step, (i + 1) * step)));
  const all = [signature, chunk("IHDR", header), ...idat, chunk("IEND", new Uint8Array())];
  return Uint8Array.from(all.flatMap((part) => Array.from(part)));
}

// A zlib stream of the bytes, made as the picture's writer would.
const deflate = async (bytes: Uint8Array) =>
  new Uint8Array(await new Response(new Blob([bytes as BlobPart]).stream().pipeThrough(new CompressionStream("deflate"))).arrayBuffer());

const rows = (bytes: number) => Uint8Array.from({ length: bytes }, (_, i) => (i * 7) % 251);

describe("declaredImageBytes", () => {
  it.each([
    ["RGB rows with their filter bytes", 10, 4, {}, 4 * (1 + 30)],
    ["1-bit grey, a row rounded up to whole bytes", 9, 3, { depth: 1, colour: 0 }, 3 * (1 + 2)],
    ["RGBA at 16 bits", 2, 2, { depth: 16, colour: 6 }, 2 * (1 + 16)],
    // Adam7 on 3 x 3: pass 1 holds a row of 1 pixel, 2 and 3 none (no column 4, no row 4), 4 a row of 1,
    // 5 a row of 2, 6 two rows of 1, 7 a row of 3.
    ["an interlaced grey picture, pass by pass", 3, 3, { colour: 0, interlace: 1 }, 2 + 2 + 3 + 2 * 2 + 4],
  ])("%s", (_, width, height, options, expected) => {
    expect(declaredImageBytes(png(width, height, new Uint8Array(), options))).toBe(expected);
  });
});

describe("pngRowsComplete", () => {
  const whole = () => deflate(rows(40 * (1 + 120)));

  it.each<[string, () => Promise<Uint8Array>, boolean]>([
    ["a whole picture", async () => png(40, 40, await whole()), true],
    ["a whole picture over several IDAT chunks", async () => png(40, 40, await whole(), { parts: 5 }), true],
    ["a stream cut in the middle, the chunks still whole", async () => {
      const data = await whole();
      return png(40, 40, data.subarray(0, Math.floor(data.length / 2)));
    }, false],
    ["a whole stream of fewer rows than declared", async () => png(40, 40, await deflate(rows(20 * (1 + 120)))), false],
    ["no image data", async () => png(40, 40, new Uint8Array()), false],
    ["data that is no zlib stream", async () => png(40, 40, rows(500)), false],
  ])("%s", async (_, picture, complete) => {
    expect(await pngRowsComplete(await picture())).toBe(complete);
  });
});
