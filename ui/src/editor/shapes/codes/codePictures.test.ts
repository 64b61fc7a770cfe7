// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { shapeDefaults } from "../../model/kinds";
import { solidBlockImage } from "../image/solidBlockImage";
import type { DrawnShape } from "../shapeNode";
import QRCode, { type QrBitBuffer } from "qrcode-svg";
import { barcodeEncoder } from "./barcodeEncoders";
import {
  barcodeDrawing,
  barcodeModuleCount,
  barcodePicture,
  barcodeRenderOptions,
  pictureFontFamilies,
  SVG_DATA_URL_PREFIX,
} from "./barcodePicture";
import { qrPicture, utf8Segment } from "./qrPicture";

const barcode = (fields: Partial<DrawnShape>) =>
  ({ ...shapeDefaults("barcode"), id: "b", type: "barcode", width: 190, height: 60, ...fields }) as DrawnShape;
const qr = (fields: Partial<DrawnShape>) =>
  ({ ...shapeDefaults("qrcode"), id: "q", type: "qrcode", x: 0, y: 0, width: 80, height: 80, ...fields }) as DrawnShape;
const markup = (src: string) => decodeURIComponent(src.slice(SVG_DATA_URL_PREFIX.length));

describe("barcode encoders", () => {
  // Every symbology's modules, counted with an empty options object (each encoder reads it).
  it.each([
    ["CODE39", "ABC123", 128],
    ["CODE93", "ABC123", 91],
    ["CODE128", "ABC-123456", 123],
    ["EAN13", "1234567890128", 95],
    ["EAN8", "96385074", 67],
    ["EAN5", "12345", 47],
    ["EAN2", "53", 20],
    ["UPC", "123456789999", 95],
    ["ITF14", "12345678901231", 135],
    ["ITF", "123456", 63],
    ["MSI", "1234", 55],
    ["pharmacode", "1234", 38],
    ["codabar", "A1234B", 61],
  ])("%s of %s has %i modules and draws bars", (format, text, modules) => {
    expect(barcodeModuleCount(format, text)).toBe(modules);
    // jsdom cannot measure the value's text, so the value is left out here.
    const shape = barcode({ format, text, displayValue: false });
    const src = barcodePicture(shape);
    expect(src.startsWith(SVG_DATA_URL_PREFIX)).toBe(true);
    expect(markup(src)).toContain("<rect");
    expect(src).not.toBe(solidBlockImage(shape));
  });

  it.each([
    ["CODE128", ""],
    ["EAN13", "1234567890123"],
    ["CODE128X", "123"],
    ["toString", "123"],
    ["ITF", "12345"],
    ["CODE128", "CRÈME"],
    ["CODE128", "Ï01"],
    ["pharmacode", "12abc"],
    ["UPCE", "01245714"],
  ])("%s refuses %j and shows the solid block of the stroke colour", (format, text) => {
    const shape = barcode({ format, text, stroke: "#123456" });
    expect(barcodePicture(shape)).toBe(solidBlockImage(shape));
  });

  it("draws a number text as its digits", () => {
    const picture = (text: unknown) => barcodePicture(barcode({ format: "EAN8", text, displayValue: false }));
    expect(picture(96385074)).toBe(picture("96385074"));
  });
});

/** The bars of a barcode picture as [left, right] in picture px: JsBarcode's groups are translated, the view box scaled. */
function barEdges(src: string): number[][] {
  // JsBarcode writes xmlns twice, which an XML parser refuses.
  const svg = new DOMParser().parseFromString(markup(src), "text/html").querySelector("svg")!;
  const scale = parseFloat(svg.getAttribute("width") ?? "") / parseFloat((svg.getAttribute("viewBox") ?? "").split(" ")[2]);
  return [...svg.querySelectorAll("g")].flatMap((group) => {
    const shift = parseFloat(/translate\(([-\d.e]+)/.exec(group.getAttribute("transform") ?? "")?.[1] ?? "0");
    return [...group.querySelectorAll("rect")].map((rect) => {
      const left = shift + parseFloat(rect.getAttribute("x") ?? "");
      return [left * scale, (left + parseFloat(rect.getAttribute("width") ?? "")) * scale];
    });
  });
}

/** Where the bars of the modules belong: each run of bars from its first module's left edge to its last's right edge. */
function moduleEdges(modules: string, moduleWidth: number, margin: number): number[][] {
  return [...modules.matchAll(/1+/g)].map((run) => [margin + run.index * moduleWidth, margin + (run.index + run[0].length) * moduleWidth]);
}

describe("bars at their modules", () => {
  const widths = [100, 117, 128, 135, 150, 165, 190, 233, 300];
  it.each([
    ["EAN13", "5901234123457", false, 15],
    ["EAN13", "5901234123457", true, 0],
    ["UPC", "036000291452", false, 0],
    ["UPC", "036000291452", true, 0],
    ["EAN8", "96385074", false, 0],
    ["CODE128", "ABC-123456", false, 0],
  ])("%s %s flat %s: every bar where its module is at box widths of 100 to 300 px", (format, text, flat, guardRoom) => {
    const encoded = barcodeEncoder(format, text)!.encode();
    const modules = (Array.isArray(encoded) ? encoded : [encoded]).map((part) => part.data).join("");
    for (const width of widths) {
      const edges = barEdges(barcodePicture(barcode({ format, text, flat, width, displayValue: false })));
      const expected = moduleEdges(modules, (width - guardRoom) / modules.length, 0.1);
      expect(edges).toHaveLength(expected.length);
      edges.forEach((edge, i) => {
        expect(edge[0], `${width} px, bar ${i}`).toBeCloseTo(expected[i][0], 9);
        expect(edge[1], `${width} px, bar ${i}`).toBeCloseTo(expected[i][1], 9);
      });
    }
  });

  it("draws a guarded form at a whole-number module width and scales every length back", () => {
    const shape = barcode({ format: "EAN13", text: "5901234123457", width: 150, height: 60, fontSize: 9, textMargin: 2 });
    const { options, scale } = barcodeDrawing(shape, barcodeRenderOptions(shape, 95));
    expect(scale).toBeCloseTo(135 / 95, 12);
    expect(options).toMatchObject({ width: 1, margin: 0.1 / scale, fontSize: 9 / scale, textMargin: 2 / scale });
    expect(options.height * scale).toBeCloseTo(49, 12);
  });

  it.each([
    ["EAN13", true],
    ["CODE128", false],
    ["EAN5", false],
  ])("draws %s flat %s as it is", (format, flat) => {
    const shape = barcode({ format, flat });
    const options = barcodeRenderOptions(shape, 95);
    expect(barcodeDrawing(shape, options)).toEqual({ options, scale: 1 });
  });
});

describe("barcodeRenderOptions", () => {
  it.each([
    // format, flat, width, modules: module width
    ["EAN13", false, 205, 95, 2],
    ["EAN13", true, 190, 95, 2],
    ["CODE128", false, 190, 95, 2],
    ["CODE128", false, 10, 95, 0.5],
  ])("%s flat %s in %i px with %i modules has module width %s", (format, flat, width, modules, moduleWidth) => {
    expect(barcodeRenderOptions(barcode({ format, flat, width }), modules).width).toBe(moduleWidth);
  });

  it.each([
    [false, 9, 0, 60, 60],
    [true, 9, 0, 60, 51],
    [true, 9, 4, 60, 47],
    [true, 9, 0, 5, 1],
  ])("displayValue %s, fontSize %i, textMargin %i in %i px: bars %i high", (displayValue, fontSize, textMargin, height, bars) => {
    expect(barcodeRenderOptions(barcode({ displayValue, fontSize, textMargin, height }), 95).height).toBe(bars);
  });

  it("hands the style to the generator", () => {
    expect(barcodeRenderOptions(barcode({ bold: true, italic: true, fill: "#ffffff", stroke: "#ff0000" }), 95)).toMatchObject({
      margin: 0.1,
      background: "#ffffff",
      lineColor: "#ff0000",
      fontOptions: "bold italic ",
      font: "Arial",
      textAlign: "center",
    });
  });
});

describe("qrPicture", () => {
  const long = "x".repeat(1500);
  it.each([
    ["", "M"],
    [long, "H"],
    ["hello", "X"],
  ])("refuses text of %i characters at level %s with the block", (text, level) => {
    const shape = qr({ text, level: level as "M" });
    expect(qrPicture(shape)).toBe(solidBlockImage(shape));
  });

  it.each([["L"], ["M"], ["Q"], ["H"]])("makes a code at level %s", (level) => {
    const src = qrPicture(qr({ text: "https://example.org", level: level as "M" }));
    expect(markup(src)).toMatch(/^<svg [^>]*width="80" height="80">/);
  });

  it("fits a text at L that is too long for H", () => {
    expect(qrPicture(qr({ text: long, level: "L" }))).not.toBe(solidBlockImage(qr({ text: long })));
  });

  /** The bits a segment writes into the generator's own buffer, as a string of 0 and 1. */
  function segmentBits(text: string, version: "small" | "large") {
    const code = new QRCode({ content: version === "small" ? "x" : "x".repeat(400), ecl: "L" });
    let bits = "";
    const segment = utf8Segment(new TextEncoder().encode(text));
    code.qrcode.dataList = [{ ...segment, write: (buffer: QrBitBuffer) => {
      segment.write(buffer);
      for (let i = 0; i < buffer.getLengthInBits(); i++) bits += (buffer.buffer[i >> 3] >> (7 - (i & 7))) & 1;
    } }];
    code.qrcode.dataCache = null;
    code.qrcode.make();
    return bits;
  }
  const byteBits = (bytes: number[], width = 8) => bytes.map((b) => b.toString(2).padStart(width, "0")).join("");

  it.each([
    ["a😀b", [0x61, 0xf0, 0x9f, 0x98, 0x80, 0x62]],
    ["CRÈME", [0x43, 0x52, 0xc3, 0x88, 0x4d, 0x45]],
    ["\u0080", [0xc2, 0x80]],
  ])("writes %j as the UTF-8 designator and its UTF-8 bytes, no byte-order mark", (text, bytes) => {
    // ECI 26, byte mode, the count in 8 bits below version 10 and in 16 from it.
    expect(segmentBits(text, "small")).toBe("0111" + "00011010" + "0100" + byteBits([bytes.length]) + byteBits(bytes));
    expect(segmentBits(text, "large")).toBe("0111" + "00011010" + "0100" + byteBits([bytes.length], 16) + byteBits(bytes));
  });

  it("leaves plain ASCII to the generator and marks other text as UTF-8", () => {
    const own = (text: string) => {
      const code = new QRCode({ content: text, width: 80, height: 80, padding: 0, ecl: "M", join: true, swap: true,
        color: "#000000", background: "#ffffff", xmlDeclaration: false });
      return SVG_DATA_URL_PREFIX + encodeURIComponent(code.svg());
    };
    const shape = (text: string) => qr({ text, level: "M", fill: "#ffffff", stroke: "#000000" });
    expect(qrPicture(shape("https://example.org/?a=1"))).toBe(own("https://example.org/?a=1"));
    expect(qrPicture(shape("a😀b"))).not.toBe(own("a😀b"));
    expect(qrPicture(shape("a😀b"))).not.toBe(solidBlockImage(shape("a😀b")));
  });

  it("refuses a text with half a character beyond U+FFFF", () => {
    const shape = qr({ text: "a\ud83db" });
    expect(qrPicture(shape)).toBe(solidBlockImage(shape));
  });

  it("draws the background and all dark modules as one path", () => {
    const svg = markup(qrPicture(qr({ text: "abc", fill: "transparent", stroke: "#000000" })));
    expect(svg).toContain("fill:transparent");
    expect(svg.match(/<path /g)).toHaveLength(1);
    expect(svg).toContain("fill:#000000");
    expect(svg).not.toContain("<?xml");
  });
});

describe("pictureFontFamilies", () => {
  it.each([
    ["Arial", '"Arial", "DejaVu Sans", "Liberation Sans", "Noto Sans", sans-serif'],
    ['Odd "Name"', '"Odd Name", "DejaVu Sans", "Liberation Sans", "Noto Sans", sans-serif'],
    ["", '"DejaVu Sans", "Liberation Sans", "Noto Sans", sans-serif'],
  ])("%j falls back to the desktop's sans families", (family, list) => {
    expect(pictureFontFamilies(family)).toBe(list);
  });
});
