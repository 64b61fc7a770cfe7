import { describe, expect, it } from "vitest";
import { labelPdf, predictedPlanes } from "./labelPdf";

// A 2 x 2 picture: opaque red, half-transparent grey, then a transparent row.
const SAMPLES = [255, 0, 0, 255, 100, 100, 100, 128, 0, 0, 0, 0, 0, 0, 0, 0];
const picture = (width: number, height: number, samples: number[]) => ({ width, height, data: new Uint8Array(samples) });

// The planes' rows, of a picture the split may write over.
function planes(width: number, height: number, samples: number[]) {
  const { colour, alpha } = predictedPlanes(picture(width, height, samples));
  return { colour: [...colour], alpha: alpha === null ? null : [...alpha] };
}

// The samples of a plane of `channels` samples a pixel, its rows' Sub and Up filters undone.
function unfiltered(plane: number[], width: number, channels: number): number[] {
  const rowBytes = width * channels;
  const samples: number[] = [];
  for (let at = 0; at < plane.length; at += rowBytes + 1) {
    const y = samples.length / rowBytes;
    for (let i = 0; i < rowBytes; i++) {
      const left = i >= channels ? samples[y * rowBytes + i - channels] : 0;
      const up = y > 0 ? samples[(y - 1) * rowBytes + i] : 0;
      const base = { 1: left, 2: up }[plane[at]];
      if (base === undefined) throw new Error(`filter ${plane[at]} in row ${y}`);
      samples.push((plane[at + 1 + i] + base) & 255);
    }
  }
  return samples;
}

const inflate = async (bytes: Uint8Array<ArrayBuffer>) =>
  [...new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate"))).arrayBuffer())];

// The PDF's bytes as text, one character a byte.
const asText = (bytes: ArrayBuffer) => Array.from(new Uint8Array(bytes), (b) => String.fromCharCode(b)).join("");

// The inflated stream that follows the dictionary holding `key` in the PDF's text.
async function streamAfter(pdf: string, key: string): Promise<number[]> {
  const at = pdf.indexOf(key);
  const head = /stream\r?\n/.exec(pdf.slice(at))!;
  const start = at + head.index + head[0].length;
  const length = Number(/\/Length (\d+)/.exec(pdf.slice(pdf.lastIndexOf("<<", at), start))![1]);
  return inflate(Uint8Array.from(pdf.slice(start, start + length), (c) => c.charCodeAt(0)));
}

describe("the label PDF", () => {
  it("splits colour and alpha into rows filtered Sub or Up, whichever is smaller, Up on a tie", () => {
    // Row 1 is all zeros: Sub leaves it so, Up would not.
    expect(planes(2, 2, SAMPLES)).toEqual({
      colour: [1, 255, 0, 0, 101, 100, 100, 1, 0, 0, 0, 0, 0, 0],
      alpha: [1, 255, 129, 1, 0, 0],
    });
    // A row like the one above takes Up, and so does one on which Up costs what Sub does; no alpha when opaque.
    const row = [9, 0, 200, 255, 0, 77, 3, 255];
    expect(planes(2, 2, [...row, ...row])).toEqual({ colour: [1, 9, 0, 200, 247, 77, 59, 2, 0, 0, 0, 0, 0, 0], alpha: null });
    expect(planes(2, 2, [0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 2, 0, 0, 255]).colour).toEqual([1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0]);
  });

  it.each([
    [1, 6],
    [2, 5],
    [3, 4],
    [5, 7],
    [17, 3],
  ])("gives back every sample of a %i x %i picture written over its own samples", (width, height) => {
    // Repeated, similar and unlike rows, some pixels transparent.
    const samples = Array.from({ length: width * height * 4 }, (_, i) => {
      const y = Math.floor(i / (width * 4));
      return y === 2 ? (i * 37) & 255 : ((i % (width * 4)) * 53 + (y > 3 ? y : 0)) & 255;
    });
    const { colour, alpha } = planes(width, height, samples);
    expect(unfiltered(colour, width, 3)).toEqual(samples.filter((_, i) => i % 4 !== 3));
    expect(unfiltered(alpha!, width, 1)).toEqual(samples.filter((_, i) => i % 4 === 3));
  });

  it("holds the picture deflated with a soft mask on a page of the label's size", async () => {
    const pdf = asText(await labelPdf(picture(2, 2, SAMPLES), 2, 1));
    expect(pdf).toMatch(/\/MediaBox \[0 0 144\.?0* 72\.?0*\]/);
    const { colour, alpha } = planes(2, 2, SAMPLES);
    expect(await streamAfter(pdf, "/ColorSpace /DeviceRGB")).toEqual(colour);
    expect(await streamAfter(pdf, "/ColorSpace /DeviceGray")).toEqual(alpha);
    expect(pdf).toContain("/SMask");
    expect(pdf.match(/\/Filter \/FlateDecode/g)?.length).toBe(2);
    expect(pdf.match(/\/DecodeParms <<\/Predictor 15 \/Colors [13] \/BitsPerComponent 8 \/Columns 2>>/g)?.length).toBe(2);
  });
});
