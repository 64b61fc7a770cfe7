// The label picture's canvas turned into the files the export writes, and
// the wait that lets the page paint before that work starts.
import { labelPdf } from "./labelPdf";

// Gives the canvas's pixels back at once rather than when it is collected:
// at 600 dpi they take tens of megabytes.
function release(canvas: HTMLCanvasElement): void {
  canvas.width = 0;
  canvas.height = 0;
}

/** Settles after the page's next paint. */
export function afterPaint(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

/** The canvas's PNG file; the canvas's pixels are released afterwards. */
export async function canvasPng(canvas: HTMLCanvasElement): Promise<Uint8Array> {
  try {
    const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, "image/png"));
    if (blob === null) throw new Error("the picture could not be encoded as PNG");
    return new Uint8Array(await blob.arrayBuffer());
  } finally {
    release(canvas);
  }
}

/** A PDF page of widthIn × heightIn inches holding the canvas's picture; the canvas is released once read. */
export function canvasPdf(canvas: HTMLCanvasElement, widthIn: number, heightIn: number): Promise<ArrayBuffer> {
  let samples: ImageData;
  try {
    const context = canvas.getContext("2d");
    if (context === null) throw new Error("the picture could not be read");
    samples = context.getImageData(0, 0, canvas.width, canvas.height);
  } finally {
    release(canvas);
  }
  return labelPdf(samples, widthIn, heightIn);
}
