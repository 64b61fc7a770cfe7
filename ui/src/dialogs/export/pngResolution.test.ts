import { describe, expect, it } from "vitest";
import { withPngResolution } from "./pngResolution";

const SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

// CRC-32 bit by bit, as the PNG standard's sample code has it.
function crc(bytes: number[]): number {
  let c = 0xffffffff;
  for (const byte of bytes) {
    c ^= byte;
    for (let k = 0; k < 8; k++) c = c & 1 ? (c >>> 1) ^ 0xedb88320 : c >>> 1;
  }
  return (c ^ 0xffffffff) >>> 0;
}

const u32 = (n: number) => [(n >>> 24) & 255, (n >>> 16) & 255, (n >>> 8) & 255, n & 255];
const ascii = (text: string) => [...text].map((ch) => ch.charCodeAt(0));

function chunk(type: string, data: number[]): number[] {
  const typed = [...ascii(type), ...data];
  return [...u32(data.length), ...typed, ...u32(crc(typed))];
}

// A PNG's chunks as [type, data], each CRC checked.
function chunksOf(png: Uint8Array): [string, number[]][] {
  const bytes = [...png];
  expect(bytes.slice(0, 8)).toEqual(SIGNATURE);
  const read = (at: number) => ((bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]) >>> 0;
  const chunks: [string, number[]][] = [];
  for (let at = 8; at < bytes.length; ) {
    const length = read(at);
    const typed = bytes.slice(at + 4, at + 8 + length);
    expect(read(at + 8 + length)).toBe(crc(typed));
    chunks.push([String.fromCharCode(...typed.slice(0, 4)), typed.slice(4)]);
    at += 12 + length;
  }
  return chunks;
}

// Two grey pixels, with any extra chunks between IHDR and IDAT.
const PIXELS = [0x78, 0x9c, 0x63, 0x10, 0x3a, 0x01, 0x00, 0x00, 0xdc, 0x00, 0xd3];
function png(...extra: number[][]): Uint8Array {
  const header = [...u32(2), ...u32(1), 8, 0, 0, 0, 0];
  return new Uint8Array([...SIGNATURE, ...chunk("IHDR", header), ...extra.flat(), ...chunk("IDAT", PIXELS), ...chunk("IEND", [])]);
}

const physical = (x: number, y: number, unit: number) => [...u32(x), ...u32(y), unit];

describe("the resolution written into a PNG", () => {
  it.each([
    [203, 7992],
    [300, 11811],
    [600, 23622],
  ])("%i dpi is %i dots per metre both ways, right after IHDR, the picture untouched", (dpi, perMetre) => {
    const chunks = chunksOf(withPngResolution(png(), dpi));
    expect(chunks.map(([type]) => type)).toEqual(["IHDR", "pHYs", "IDAT", "IEND"]);
    expect(chunks[1][1]).toEqual(physical(perMetre, perMetre, 1));
    expect(chunks[2][1]).toEqual(PIXELS);
  });

  it("replaces a resolution the file already had", () => {
    const chunks = chunksOf(withPngResolution(png(chunk("pHYs", physical(1, 2, 0)), chunk("tEXt", ascii("a\0b"))), 300));
    expect(chunks.map(([type]) => type)).toEqual(["IHDR", "pHYs", "tEXt", "IDAT", "IEND"]);
    expect(chunks[1][1]).toEqual(physical(11811, 11811, 1));
  });

  it.each([
    ["not a PNG", new Uint8Array([1, 2, 3])],
    ["a file whose first chunk is not IHDR", new Uint8Array([...SIGNATURE, ...chunk("IEND", [])])],
  ])("leaves %s as it is", (_, bytes) => {
    expect(withPngResolution(bytes, 300)).toBe(bytes);
  });

  it("leaves the file as it is for a resolution that is not a positive number", () => {
    const bytes = png();
    expect(withPngResolution(bytes, 0)).toBe(bytes);
    expect(withPngResolution(bytes, Number.NaN)).toBe(bytes);
  });
});
