import { describe, expect, it } from "vitest";
import { labelPdf, predictedPlanes } from "./labelPdf";

// A 2 x 2 picture: opaque red, half-transparent grey, then a transparent row.
const PICTURE = {
  width: 2,
  height: 2,
  data: new Uint8Array([255, 0, 0, 255, 100, 100, 100, 128, 0, 0, 0, 0, 0, 0, 0, 0]),
};

// The PDF's bytes as text, one character a byte.
const asText = (bytes: ArrayBuffer) => Array.from(new Uint8Array(bytes), (b) => String.fromCharCode(b)).join("");

// The inflated stream that follows the dictionary holding `key` in the PDF's text.
async function streamAfter(pdf: string, key: string): Promise<number[]> {
  const at = pdf.indexOf(key);
  const head = /stream\r?\n/.exec(pdf.slice(at))!;
  const start = at + head.index + head[0].length;
  const length = Number(/\/Length (\d+)/.exec(pdf.slice(pdf.lastIndexOf("<<", at), start))![1]);
  const deflated = Uint8Array.from(pdf.slice(start, start + length), (c) => c.charCodeAt(0));
  const stream = new Blob([deflated]).stream().pipeThrough(new DecompressionStream("deflate"));
  return [...new Uint8Array(await new Response(stream).arrayBuffer())];
}

describe("the label PDF", () => {
  it("splits colour and alpha into rows filtered Sub or Up, whichever is smaller", () => {
    const { colour, alpha } = predictedPlanes(PICTURE);
    // Row 1 is all zeros: Sub leaves it so, Up would not.
    expect([...colour]).toEqual([1, 255, 0, 0, 101, 100, 100, 1, 0, 0, 0, 0, 0, 0]);
    expect([...alpha!]).toEqual([1, 255, 129, 1, 0, 0]);
    // A row like the one above takes Up.
    const striped = { width: 2, height: 2, data: new Uint8Array([9, 0, 200, 255, 0, 77, 3, 255, 9, 0, 200, 255, 0, 77, 3, 255]) };
    expect([...predictedPlanes(striped).colour]).toEqual([1, 9, 0, 200, 247, 77, 59, 2, 0, 0, 0, 0, 0, 0]);
  });

  it("leaves out the soft mask of an opaque picture", () => {
    expect(predictedPlanes({ width: 1, height: 1, data: new Uint8Array([9, 9, 9, 255]) }).alpha).toBeNull();
  });

  it("holds the picture deflated with a soft mask on a page of the label's size", async () => {
    const pdf = asText(await labelPdf(PICTURE, 2, 1));
    expect(pdf).toMatch(/\/MediaBox \[0 0 144\.?0* 72\.?0*\]/);
    const { colour, alpha } = predictedPlanes(PICTURE);
    expect(await streamAfter(pdf, "/ColorSpace /DeviceRGB")).toEqual([...colour]);
    expect(await streamAfter(pdf, "/ColorSpace /DeviceGray")).toEqual([...alpha!]);
    expect(pdf).toContain("/SMask");
    expect(pdf.match(/\/Filter \/FlateDecode/g)?.length).toBe(2);
    expect(pdf.match(/\/DecodeParms <<\/Predictor 15 \/Colors [13] \/BitsPerComponent 8 \/Columns 2>>/g)?.length).toBe(2);
  });
});
