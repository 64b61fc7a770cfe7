import { describe, expect, it } from "vitest";
import { checkPicture } from "./pictureCheck";

// Byte builders of the picture kinds: the structure the check reads, with made-up coded data.
const bytesOf = (...parts: (number[] | Uint8Array | string)[]) =>
  Uint8Array.from(parts.flatMap((part) => (typeof part === "string" ? Array.from(part, (c) => c.charCodeAt(0)) : Array.from(part))));
const u32be = (n: number) => [(n >>> 24) & 255, (n >>> 16) & 255, (n >>> 8) & 255, n & 255];
const u16be = (n: number) => [(n >>> 8) & 255, n & 255];
const u32le = (n: number) => u32be(n).reverse();
const u16le = (n: number) => [n & 255, (n >>> 8) & 255];

const chunk = (type: string, data: number[]) => bytesOf(u32be(data.length), type, data, [0, 0, 0, 0]);
const png = (width: number, height: number) =>
  bytesOf([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], chunk("IHDR", [...u32be(width), ...u32be(height), 8, 2, 0, 0, 0]),
    chunk("IDAT", [0x78, 0x9c, 1, 2, 3, 4, 5, 6, 7, 8]), chunk("IEND", []));

const segment = (marker: number, data: number[]) => [0xff, marker, ...u16be(data.length + 2), ...data];
const jpeg = (width: number, height: number, { thumbnail = false } = {}) =>
  bytesOf([0xff, 0xd8], segment(0xe0, [...bytesOf("JFIF"), 0, 1, 1, 0, 0, 1, 0, 1, 0, 0]),
    // An embedded thumbnail holds a picture of its own, with its own end marker.
    thumbnail ? segment(0xe1, [...bytesOf("Exif"), 0, 0, 0xff, 0xd8, 0xff, 0xd9]) : [],
    segment(0xc0, [8, ...u16be(height), ...u16be(width), 1, 1, 0x11, 0]), segment(0xda, [1, 1, 0, 0, 63, 0]),
    [0x12, 0xff, 0x00, 0x34, 0xff, 0xd0, 0x56], [0xff, 0xd9]);

const gif = (width: number, height: number) =>
  bytesOf("GIF89a", u16le(width), u16le(height), [0x80, 0, 0], [0, 0, 0, 255, 255, 255],
    [0x21, 0xf9, 4, 0, 0, 0, 0, 0], [0x2c, 0, 0, 0, 0, ...u16le(width), ...u16le(height), 0], [2, 2, 0x4c, 0x01, 0], [0x3b]);

const bmp = (width: number, height: number) => {
  const row = Math.ceil((width * 24) / 32) * 4;
  return bytesOf("BM", u32le(54 + row * height), [0, 0, 0, 0], u32le(54), u32le(40), u32le(width), u32le(height), u16le(1), u16le(24),
    u32le(0), u32le(row * height), u32le(0), u32le(0), u32le(0), u32le(0), new Uint8Array(row * height));
};

const riff = (type: string, data: number[]) => {
  const body = bytesOf("WEBP", type, u32le(data.length), data);
  return bytesOf("RIFF", u32le(body.length), body);
};
const webpLossy = (width: number, height: number) => riff("VP8 ", [0x50, 0x01, 0x00, 0x9d, 0x01, 0x2a, ...u16le(width), ...u16le(height), 1, 2, 3, 4]);
const webpLossless = (width: number, height: number) => {
  const bits = ((width - 1) & 0x3fff) | (((height - 1) & 0x3fff) << 14);
  return riff("VP8L", [0x2f, ...u32le(bits), 1, 2, 3, 4, 5]);
};
const webpExtended = (width: number, height: number) =>
  riff("VP8X", [0x10, 0, 0, 0, ...u32le(width - 1).slice(0, 3), ...u32le(height - 1).slice(0, 3), 9, 9, 9, 9, 9]);

const cut = (bytes: Uint8Array, keep = 0.6) => bytes.slice(0, Math.floor(bytes.length * keep));

describe("checkPicture", () => {
  it.each<[string, Uint8Array, string, number, number]>([
    ["a PNG", png(200, 100), "png", 200, 100],
    ["a JPEG", jpeg(640, 480), "jpeg", 640, 480],
    ["a JPEG with a thumbnail", jpeg(640, 480, { thumbnail: true }), "jpeg", 640, 480],
    ["a GIF", gif(32, 16), "gif", 32, 16],
    ["a BMP", bmp(5, 3), "bmp", 5, 3],
    ["a lossy WebP", webpLossy(300, 200), "webp", 300, 200],
    ["a lossless WebP", webpLossless(300, 200), "webp", 300, 200],
    ["an extended WebP", webpExtended(3000, 2000), "webp", 3000, 2000],
    ["a PNG just under the bound", png(7071, 7071), "png", 7071, 7071],
    ["a PNG with bytes after its end", bytesOf(png(10, 10), [0, 0, 0]), "png", 10, 10],
  ])("takes %s", (_what, bytes, format, width, height) => {
    expect(checkPicture(bytes)).toEqual({ ok: true, format, width, height });
  });

  it.each<[string, Uint8Array]>([
    ["an empty file", new Uint8Array()],
    ["a text", bytesOf("this is no picture")],
    ["an SVG picture named .png", bytesOf('<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>')],
    ["a bare SVG", bytesOf('<svg width="20000" height="20000"></svg>')],
    ["a PDF", bytesOf("%PDF-1.7\n")],
    ["half a PNG signature", bytesOf([0x89, 0x50, 0x4e, 0x47])],
  ])("refuses %s as no picture", (_what, bytes) => {
    expect(checkPicture(bytes)).toEqual({ ok: false, reason: "not-picture" });
  });

  it.each<[string, Uint8Array]>([
    ["a truncated PNG", cut(png(200, 100))],
    ["a PNG cut before IEND", png(200, 100).slice(0, -12)],
    ["a PNG cut inside its header", png(200, 100).slice(0, 20)],
    ["a PNG without IHDR first", bytesOf([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], chunk("IDAT", [1, 2, 3, 4, 5, 6, 7, 8, 9]))],
    ["a PNG of no pixels", png(0, 100)],
    ["a truncated JPEG", cut(jpeg(640, 480), 0.9)],
    ["a truncated JPEG whose thumbnail ends", jpeg(640, 480, { thumbnail: true }).slice(0, -2)],
    ["a JPEG cut before its frame", jpeg(640, 480).slice(0, 24)],
    ["a JPEG whose scan comes before its frame", bytesOf([0xff, 0xd8], segment(0xda, [1, 1, 0, 0, 63, 0]), [0xff, 0xd9])],
    ["a truncated GIF", cut(gif(32, 16), 0.8)],
    ["a truncated BMP", cut(bmp(50, 30))],
    ["a truncated WebP", cut(webpLossy(300, 200))],
  ])("refuses %s as damaged", (_what, bytes) => {
    expect(checkPicture(bytes)).toEqual({ ok: false, reason: "damaged" });
  });

  it.each<[string, Uint8Array, number, number]>([
    ["a PNG of 20000 x 20000", png(20000, 20000), 20000, 20000],
    ["a truncated PNG of 20000 x 20000, told before it is found cut", cut(png(20000, 20000)), 20000, 20000],
    ["a PNG just over the bound", png(7072, 7072), 7072, 7072],
    ["a JPEG of 65535 x 1000", jpeg(65535, 1000), 65535, 1000],
    ["an extended WebP of 16384 x 16384", webpExtended(16384, 16384), 16384, 16384],
    ["a GIF of 65535 x 65535", gif(65535, 65535), 65535, 65535],
  ])("refuses %s as too large", (_what, bytes, width, height) => {
    expect(checkPicture(bytes)).toEqual({ ok: false, reason: "too-large", width, height });
  });
});
