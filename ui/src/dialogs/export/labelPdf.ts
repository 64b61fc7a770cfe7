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

// The cost of a filtered row as PNG encoders judge it: the sum of its bytes
// taken as signed.
function rowCost(row: Uint8Array): number {
  let sum = 0;
  for (let i = 0; i < row.length; i++) sum += row[i] < 128 ? row[i] : 256 - row[i];
  return sum;
}

// Writes the row at `at` of a plane (its filter byte first) with whichever
// of the "Sub" and "Up" filters costs less; `bpp` bytes a pixel.
function putFiltered(plane: Uint8Array, at: number, row: Uint8Array, above: Uint8Array | null, bpp: number, sub: Uint8Array, up: Uint8Array) {
  for (let i = 0; i < row.length; i++) {
    sub[i] = row[i] - (i >= bpp ? row[i - bpp] : 0);
    up[i] = row[i] - (above === null ? 0 : above[i]);
  }
  const useUp = above !== null && rowCost(up) < rowCost(sub);
  plane[at] = useUp ? UP_FILTER : SUB_FILTER;
  plane.set(useUp ? up : sub, at + 1);
}

/** Splits RGBA rows into colour and alpha rows, each row "Sub" or "Up" filtered, whichever is smaller. */
export function predictedPlanes(picture: RgbaPicture): PredictedPlanes {
  const { width, height, data } = picture;
  const colour = new Uint8Array((width * 3 + 1) * height);
  const alpha = new Uint8Array((width + 1) * height);
  const rows = [new Uint8Array(width * 3), new Uint8Array(width * 3)];
  const alphaRows = [new Uint8Array(width), new Uint8Array(width)];
  const [sub, up, alphaSub, alphaUp] = [width * 3, width * 3, width, width].map((n) => new Uint8Array(n));
  let opaque = true;
  for (let y = 0, i = 0; y < height; y++) {
    const row = rows[y % 2];
    const alphaRow = alphaRows[y % 2];
    for (let x = 0, c = 0; x < width; x++, i += 4, c += 3) {
      row[c] = data[i];
      row[c + 1] = data[i + 1];
      row[c + 2] = data[i + 2];
      alphaRow[x] = data[i + 3];
      if (data[i + 3] !== 255) opaque = false;
    }
    const above = y === 0 ? null : rows[(y + 1) % 2];
    putFiltered(colour, y * (width * 3 + 1), row, above, 3, sub, up);
    putFiltered(alpha, y * (width + 1), alphaRow, y === 0 ? null : alphaRows[(y + 1) % 2], 1, alphaSub, alphaUp);
  }
  return { colour, alpha: opaque ? null : alpha };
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
