// A one-page PDF of the label's size holding its picture.
import { jsPDF } from "jspdf";

/** Points per inch of a PDF page. */
export const POINTS_PER_INCH = 72;

/** The PDF's bytes: a page of width × height inches, the PNG picture filling it. */
export function labelPdf(pngDataUrl: string, widthIn: number, heightIn: number): ArrayBuffer {
  const width = widthIn * POINTS_PER_INCH;
  const height = heightIn * POINTS_PER_INCH;
  const doc = new jsPDF({ unit: "pt", format: [width, height], orientation: width > height ? "landscape" : "portrait" });
  doc.addImage(pngDataUrl, "PNG", 0, 0, width, height);
  return doc.output("arraybuffer");
}
