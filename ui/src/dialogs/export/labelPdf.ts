// A one-page PDF of the label's size holding its picture.

/** Points per inch of a PDF page. */
export const POINTS_PER_INCH = 72;

/**
 * The PDF's bytes: a page of width × height inches, the PNG picture filling
 * it. The PDF library is loaded on the first PDF export, not with the page.
 */
export async function labelPdf(pngDataUrl: string, widthIn: number, heightIn: number): Promise<ArrayBuffer> {
  const { jsPDF } = await import("jspdf");
  const width = widthIn * POINTS_PER_INCH;
  const height = heightIn * POINTS_PER_INCH;
  const doc = new jsPDF({ unit: "pt", format: [width, height], orientation: width > height ? "landscape" : "portrait" });
  doc.addImage(pngDataUrl, "PNG", 0, 0, width, height);
  return doc.output("arraybuffer");
}
