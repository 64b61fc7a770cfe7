// A one-page PDF of the label's size holding its picture.
//
// The picture goes in as jsPDF would put a PNG with transparency, but
// without its decoding and re-encoding in script, which took seconds and
// stored the samples raw: the canvas's samples are split once into colour
// and alpha rows with the PNG "Sub" or "Up" predictor, deflated by the
// page's own compression stream, and handed to jsPDF as a deflated image
// with a soft mask (FlateDecode, /Predictor 15).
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

// Writes row `y` of one plane (its filter byte first) from the RGBA samples:
// the `channels` samples of a pixel from `first` on, with whichever of the
// "Sub" and "Up" filters costs less. Read straight from the samples, in one
// pass to choose and one to write, with no row copied out.
function putFilteredRow(plane: Uint8Array, data: RgbaPicture["data"], width: number, y: number, first: number, channels: number) {
  const stride = width * 4;
  const start = y * stride + first;
  const end = start + stride;
  let subCost = 0;
  let upCost = 0;
  for (let c = 0; c < channels; c++) subCost += cost(data[start + c]);
  for (let i = start + 4; i < end; i += 4) {
    for (let c = i; c < i + channels; c++) subCost += cost((data[c] - data[c - 4]) & 255);
  }
  if (y > 0) {
    for (let i = start; i < end; i += 4) {
      for (let c = i; c < i + channels; c++) upCost += cost((data[c] - data[c - stride]) & 255);
    }
  }
  const useUp = y > 0 && upCost < subCost;
  let at = y * (width * channels + 1);
  plane[at++] = useUp ? UP_FILTER : SUB_FILTER;
  if (useUp) {
    for (let i = start; i < end; i += 4) {
      for (let c = i; c < i + channels; c++) plane[at++] = data[c] - data[c - stride];
    }
    return;
  }
  for (let c = start; c < start + channels; c++) plane[at++] = data[c];
  for (let i = start + 4; i < end; i += 4) {
    for (let c = i; c < i + channels; c++) plane[at++] = data[c] - data[c - 4];
  }
}

/** Splits RGBA rows into colour and alpha rows, each row "Sub" or "Up" filtered, whichever is smaller. */
export function predictedPlanes(picture: RgbaPicture): PredictedPlanes {
  const { width, height, data } = picture;
  const colour = new Uint8Array((width * 3 + 1) * height);
  let opaque = true;
  for (let i = 3; i < data.length && opaque; i += 4) opaque = data[i] === 255;
  const alpha = opaque ? null : new Uint8Array((width + 1) * height);
  for (let y = 0; y < height; y++) {
    putFilteredRow(colour, data, width, y, 0, 3);
    if (alpha !== null) putFilteredRow(alpha, data, width, y, 3, 1);
  }
  return { colour, alpha };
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
 * The PDF library is loaded on the first PDF export, not with the page.
 */
export async function labelPdf(picture: RgbaPicture, widthIn: number, heightIn: number): Promise<ArrayBuffer> {
  const { width, height } = picture;
  let planes: PredictedPlanes | null = predictedPlanes(picture);
  const alphaPlane = planes.alpha;
  const colour = await deflate(planes.colour);
  planes = null; // the raw colour rows can go before the alpha is deflated
  const alpha = alphaPlane === null ? null : await deflate(alphaPlane);
  const { jsPDF } = await import("jspdf");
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
