// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { shapeDefaults } from "../../model/kinds";
import { solidBlockImage } from "../image/solidBlockImage";
import type { DrawnShape } from "../shapeNode";
import { barcodeModuleCount, barcodePicture, barcodeRenderOptions, pictureFontFamilies, SVG_DATA_URL_PREFIX } from "./barcodePicture";
import { qrPicture } from "./qrPicture";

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
  ])("%s refuses %j and shows the solid block of the stroke colour", (format, text) => {
    const shape = barcode({ format, text, stroke: "#123456" });
    expect(barcodePicture(shape)).toBe(solidBlockImage(shape));
  });

  it("draws a number text as its digits", () => {
    const picture = (text: unknown) => barcodePicture(barcode({ format: "EAN8", text, displayValue: false }));
    expect(picture(96385074)).toBe(picture("96385074"));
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
