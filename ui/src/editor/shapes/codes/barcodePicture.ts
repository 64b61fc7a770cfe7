// The picture of a barcode shape: the symbology's modules spread over the
// box, drawn by JsBarcode as SVG, or the solid block when the data is refused.
import JsBarcode from "jsbarcode";
import { shapeText } from "../../model/shapeText";
import { solidBlockImage } from "../image/solidBlockImage";
import type { DrawnShape } from "../shapeNode";
import { barcodeEncoder, isBarcodeValueValid } from "./barcodeEncoders";

const SVG_NS = "http://www.w3.org/2000/svg";
export const SVG_DATA_URL_PREFIX = "data:image/svg+xml;charset=utf-8,";

/**
 * A picture made from SVG markup has no font fallback of its own in the web
 * view: a family it cannot find exactly, an alias such as "Arial" included,
 * draws no text at all. The value's text therefore names the common sans
 * families of the desktop after the barcode's own.
 */
const PICTURE_FONT_FALLBACK = ["DejaVu Sans", "Liberation Sans", "Noto Sans", "sans-serif"];

/** The font-family list of the value's text in the picture. */
export function pictureFontFamilies(family: unknown): string {
  const own = typeof family === "string" && family.trim() !== "" ? [family] : [];
  const quoted = (name: string) => (name === "sans-serif" ? name : `"${name.replace(/["\\]/g, "")}"`);
  return [...own, ...PICTURE_FONT_FALLBACK].map(quoted).join(", ");
}

/** Room EAN13's guarded form needs beside its bars, for the leading digit. */
const EAN13_GUARD_ROOM = 15;

export type BarcodeFields = Pick<
  DrawnShape,
  | "text" | "format" | "flat" | "width" | "height" | "fill" | "stroke" | "displayValue"
  | "fontFamily" | "fontSize" | "bold" | "italic" | "textMargin" | "textAlign"
>;

/**
 * The number of modules of the text in the symbology. The encoders read
 * their options object, so they get an empty one; an unknown format or a
 * text the encoder cannot take throws.
 */
export function barcodeModuleCount(format: unknown, text: string): number {
  const encoder = barcodeEncoder(format, text);
  if (!encoder) throw new Error(`Unknown barcode format: ${String(format)}`);
  const encoded = encoder.encode();
  const parts = Array.isArray(encoded) ? encoded : [encoded];
  return Math.max(1, parts.map((part) => part.data).join("").length);
}

/** JsBarcode's options: modules spread over the box, the bars leaving room for the value. */
export function barcodeRenderOptions(shape: BarcodeFields, modules: number) {
  const room = shape.format === "EAN13" && !shape.flat ? shape.width - EAN13_GUARD_ROOM : shape.width;
  const textRoom = shape.displayValue ? (shape.textMargin ?? 0) + (shape.fontSize ?? 9) : 0;
  return {
    format: String(shape.format),
    flat: shape.flat,
    width: Math.max(0.5, room / modules),
    height: Math.max(1, shape.height - textRoom),
    margin: 0.1,
    background: shape.fill,
    lineColor: shape.stroke,
    displayValue: shape.displayValue,
    font: shape.fontFamily,
    fontSize: shape.fontSize,
    fontOptions: (shape.bold ? "bold " : "") + (shape.italic ? "italic " : ""),
    textMargin: shape.textMargin,
    textAlign: shape.textAlign,
  };
}

export type BarcodeRenderOptions = ReturnType<typeof barcodeRenderOptions>;

/** The forms drawn as guards and digit groups side by side, each group as wide as JsBarcode rounds it. */
const GUARDED_FORMATS: ReadonlySet<unknown> = new Set(["EAN13", "EAN8", "UPC"]);

/**
 * How the bars are drawn: `options` for JsBarcode and the `scale` of the
 * finished picture. JsBarcode rounds each group of a guarded form up to whole
 * units, which shifts the groups after it when a module is not a whole number
 * of units; such a form is drawn at a whole-number module width, every length
 * divided by the same scale, and its picture scaled back. Other forms are one
 * group and are drawn as they are.
 */
export function barcodeDrawing(shape: BarcodeFields, options: BarcodeRenderOptions): { options: BarcodeRenderOptions; scale: number } {
  if (!GUARDED_FORMATS.has(shape.format) || shape.flat) return { options, scale: 1 };
  const moduleUnits = Math.max(1, Math.round(options.width));
  const scale = options.width / moduleUnits;
  const unscaled = (length: number | undefined) => (length === undefined ? undefined : length / scale);
  return {
    options: {
      ...options,
      width: moduleUnits,
      height: options.height / scale,
      margin: options.margin / scale,
      fontSize: unscaled(options.fontSize),
      textMargin: unscaled(options.textMargin),
    },
    scale,
  };
}

/** The barcode as an SVG data URL, or the solid block of the stroke colour when it cannot be drawn. */
export function barcodePicture(shape: BarcodeFields): string {
  try {
    const text = shapeText(shape);
    if (!isBarcodeValueValid(shape.format, text)) return solidBlockImage(shape);
    const { options, scale } = barcodeDrawing(shape, barcodeRenderOptions(shape, barcodeModuleCount(shape.format, text)));
    const svg = document.createElementNS(SVG_NS, "svg");
    JsBarcode(svg, text, options);
    // JsBarcode's view box spans the drawing; the picture's size is the drawing's times the scale.
    if (scale !== 1) for (const side of ["width", "height"]) svg.setAttribute(side, `${parseFloat(svg.getAttribute(side) ?? "0") * scale}px`);
    const families = pictureFontFamilies(shape.fontFamily);
    svg.querySelectorAll("text").forEach((element) => element.setAttribute("font-family", families));
    return SVG_DATA_URL_PREFIX + encodeURIComponent(new XMLSerializer().serializeToString(svg));
  } catch {
    return solidBlockImage(shape);
  }
}
