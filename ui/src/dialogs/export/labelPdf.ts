// A one-page PDF of the label's size holding its picture.
//
// The picture goes in as jsPDF would put a PNG with transparency, but
// without its decoding and re-encoding in script, which took seconds and
// stored the samples raw: the canvas's samples are split into colour and
// alpha rows with the PNG "Sub" or "Up" predictor, deflated by the page's
// own compression stream, and handed to jsPDF as a deflated image with a
// soft mask (FlateDecode, /Predictor 15). The colour rows are written over
// the samples they come from, which are read a row ahead: memory that is
// new to the page costs more here than filtering the rows, and the colour
// plane would be three quarters of the samples' size.
import type { jsPDF as JsPdf } from "jspdf";

/** Points per inch of a PDF page. */
export const POINTS_PER_INCH = 72;

/** 8-bit RGBA samples, rows top to bottom, as a canvas's getImageData gives them. */
export interface RgbaPicture {
  width: number;
  height: number;
  data: Uint8ClampedArray | Uint8Array;
}

/** Colour (3 bytes a pixel) and alpha rows, each led by its PNG filter byte. */
export interface PredictedPlanes {
  colour: Uint8Array;
  /** Null when every pixel is opaque: the image needs no soft mask. */
  alpha: Uint8Array | null;
}

const SUB_FILTER = 1;
const UP_FILTER = 2;
const IMAGE_FORMAT = "LABELFLATE";

// The cost of a filtered byte as PNG encoders judge it: its value taken as signed.
function cost(filtered: number): number {
  return filtered < 128 ? filtered : 256 - filtered;
}

// Writes one row of a plane at `at`, its filter byte first: the `channels`
// samples of each pixel of the RGBA `row` from `first` on, with "Up"
// against the row above when there is one and it costs no more than "Sub"
// (nothing, and all its bytes 0, when the two rows are the `same`), else
// with "Sub".
function putFilteredRow(
  plane: Uint8Array,
  at: number,
  row: Uint8Array,
  above: Uint8Array | null,
  same: boolean,
  first: number,
  channels: number,
) {
  const end = row.length;
  if (same) {
    plane[at] = UP_FILTER;
    plane.fill(0, at + 1, at + 1 + (end / 4) * channels);
    return;
  }
  let useUp = above !== null;
  if (above !== null) {
    let subCost = 0;
    let upCost = 0;
    for (let c = first; c < first + channels; c++) {
      subCost += cost(row[c]);
      upCost += cost((row[c] - above[c]) & 255);
    }
    for (let i = first + 4; i < end; i += 4) {
      for (let c = i; c < i + channels; c++) {
        subCost += cost((row[c] - row[c - 4]) & 255);
        upCost += cost((row[c] - above[c]) & 255);
      }
    }
    useUp = upCost <= subCost;
  }
  plane[at++] = useUp ? UP_FILTER : SUB_FILTER;
  if (above !== null && useUp) {
    for (let i = first; i < end; i += 4) {
      for (let c = i; c < i + channels; c++) plane[at++] = row[c] - above[c];
    }
    return;
  }
  for (let c = first; c < first + channels; c++) plane[at++] = row[c];
  for (let i = first + 4; i < end; i += 4) {
    for (let c = i; c < i + channels; c++) plane[at++] = row[c] - row[c - 4];
  }
}

// Whether two rows hold the same pixels, compared a pixel a word.
function samePixels(row: Uint32Array, above: Uint32Array): boolean {
  for (let i = 0; i < row.length; i++) if (row[i] !== above[i]) return false;
  return true;
}

// Whether every pixel of the picture is opaque.
function isOpaque(data: RgbaPicture["data"]): boolean {
  for (let i = 3; i < data.length; i += 4) if (data[i] !== 255) return false;
  return true;
}

/**
 * Splits RGBA rows into colour and alpha rows, each row "Sub" or "Up"
 * filtered, whichever is smaller ("Up" on a tie). The colour rows are
 * written over the picture's samples, from their start: the picture is
 * spent.
 */
export function predictedPlanes(picture: RgbaPicture): PredictedPlanes {
  const { width, height } = picture;
  const data = new Uint8Array(picture.data.buffer, picture.data.byteOffset, width * height * 4);
  const stride = width * 4;
  const colourRow = width * 3 + 1;
  const alpha = isOpaque(data) ? null : new Uint8Array((width + 1) * height);
  // The rows are read from copies: the colour rows written so far reach
  // into the row being read, never into the rows below it.
  let row = new Uint8Array(stride);
  let above = new Uint8Array(stride);
  let rowWords = new Uint32Array(row.buffer);
  let aboveWords = new Uint32Array(above.buffer);
  for (let y = 0; y < height; y++) {
    row.set(data.subarray(y * stride, (y + 1) * stride));
    const previous = y > 0 ? above : null;
    const same = previous !== null && samePixels(rowWords, aboveWords);
    putFilteredRow(data, y * colourRow, row, previous, same, 0, 3);
    if (alpha !== null) putFilteredRow(alpha, y * (width + 1), row, previous, same, 3, 1);
    [row, above, rowWords, aboveWords] = [above, row, aboveWords, rowWords];
  }
  return { colour: data.subarray(0, colourRow * height), alpha };
}

/** The bytes deflated into a zlib stream, as PDF's FlateDecode reads it. */
export async function deflate(bytes: Uint8Array): Promise<Uint8Array> {
  // The bytes go in as one chunk, not copied into a blob first.
  const source = new ReadableStream<Uint8Array>({
    start(controller) {
      controller.enqueue(bytes);
      controller.close();
    },
  });
  const stream = source.pipeThrough(new CompressionStream("deflate") as unknown as TransformStream<Uint8Array, Uint8Array>);
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

interface DeflatedPicture {
  width: number;
  height: number;
  colour: Uint8Array;
  alpha: Uint8Array | null;
}

// The deflated pictures handed to the next addImage, by image alias.
const handedOver = new Map<string, DeflatedPicture>();
let nextAlias = 1;

type ImageApi = { __addimage__: { arrayBufferToBinaryString: (bytes: Uint8Array) => string } };

// jsPDF's image plugin for deflated pictures: the image record its PNG
// plugin makes, with the streams already compressed.
function processDeflatedPicture(this: ImageApi, _data: Uint8Array, index: number, alias: string) {
  const picture = handedOver.get(alias);
  if (picture === undefined) throw new Error(`no picture handed over as ${alias}`);
  handedOver.delete(alias);
  const binary = this.__addimage__.arrayBufferToBinaryString;
  return {
    alias,
    index,
    data: binary(picture.colour),
    width: picture.width,
    height: picture.height,
    colorSpace: "DeviceRGB",
    bitsPerComponent: 8,
    filter: "FlateDecode",
    decodeParameters: `/Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns ${picture.width}`,
    predictor: 15,
    sMask: picture.alpha === null ? undefined : binary(picture.alpha),
    sMaskBitsPerComponent: 8,
  };
}

/**
 * The PDF's bytes: a page of width × height inches, the picture filling it.
 * The picture's samples are overwritten. The PDF library is loaded on the
 * first PDF export, not with the page.
 */
export async function labelPdf(picture: RgbaPicture, widthIn: number, heightIn: number): Promise<ArrayBuffer> {
  const { width, height } = picture;
  // The library loads while the picture is filtered and deflated.
  const library = import("jspdf");
  const planes = predictedPlanes(picture);
  const colour = await deflate(planes.colour);
  const alpha = planes.alpha === null ? null : await deflate(planes.alpha);
  const { jsPDF } = await library;
  const api = jsPDF.API as unknown as Record<string, unknown>;
  api[`process${IMAGE_FORMAT}`] ??= processDeflatedPicture;

  const pageWidth = widthIn * POINTS_PER_INCH;
  const pageHeight = heightIn * POINTS_PER_INCH;
  const doc: JsPdf = new jsPDF({
    unit: "pt",
    format: [pageWidth, pageHeight],
    orientation: pageWidth > pageHeight ? "landscape" : "portrait",
  });
  const alias = `label-picture-${nextAlias++}`;
  handedOver.set(alias, { width, height, colour, alpha });
  try {
    doc.addImage(colour, IMAGE_FORMAT, 0, 0, pageWidth, pageHeight, alias);
  } finally {
    handedOver.delete(alias);
  }
  return doc.output("arraybuffer");
}
