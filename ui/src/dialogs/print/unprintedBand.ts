// The band of the label a printer leaves unprinted: the paper the back end
// says a label is printed on (get_label_paper), and whether the design's ink
// reaches into the band as the driver road prints it.

/** The answer of get_label_paper, in mm: the paper as the printer lists it, its margins, and the same margins on the label. */
export interface LabelPaper {
  paperWidth: number;
  paperHeight: number;
  turned: boolean;
  top: number;
  right: number;
  bottom: number;
  left: number;
  labelTop: number;
  labelRight: number;
  labelBottom: number;
  labelLeft: number;
}

/** The inked part of the design, mm from the label's top-left corner. */
export interface InkBox {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/**
 * The box of the dots a printer would darken (not near white) in an RGBA
 * picture of the whole label, in mm of a label of `size` mm; null when
 * nothing is inked.
 */
export function inkBoxOf(
  picture: { data: ArrayLike<number>; width: number; height: number },
  size: { width: number; height: number },
): InkBox | null {
  const { data, width, height } = picture;
  let left = width, top = height, right = -1, bottom = -1;
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      const i = (y * width + x) * 4;
      if (0.2126 * data[i] + 0.7152 * data[i + 1] + 0.0722 * data[i + 2] >= 250) continue;
      if (x < left) left = x;
      if (x > right) right = x;
      if (y < top) top = y;
      if (y > bottom) bottom = y;
    }
  }
  if (right < 0) return null;
  // Multiplied before divided: ink up to the picture's edge ends exactly at
  // the label's, not a rounding past it, in a band of 0 mm.
  return {
    left: (left * size.width) / width,
    top: (top * size.height) / height,
    right: ((right + 1) * size.width) / width,
    bottom: ((bottom + 1) * size.height) / height,
  };
}

const NUMBER_FIELDS = ["paperWidth", "paperHeight", "top", "right", "bottom", "left", "labelTop", "labelRight", "labelBottom", "labelLeft"] as const;

/** The answer as a paper, or null when it is none (null, or not of that shape). */
export function readLabelPaper(answer: unknown): LabelPaper | null {
  if (typeof answer !== "object" || answer === null) return null;
  const record = answer as Record<string, unknown>;
  if (typeof record.turned !== "boolean") return null;
  if (!NUMBER_FIELDS.every((field) => typeof record[field] === "number" && Number.isFinite(record[field]))) return null;
  return record as unknown as LabelPaper;
}

/** The protocols whose bytes go to the printer untouched by its driver: no driver margins apply. */
const RAW_PROTOCOLS = ["tspl", "zpl", "epl", "cpcl"];

export function isDriverRoad(protocol: string): boolean {
  return !RAW_PROTOCOLS.includes(protocol.toLowerCase());
}

/** The label's size as it is printed: width and height swapped by the quarter turn. */
export function printedLabelSize(size: { width: number; height: number }, rotate90: boolean) {
  return rotate90 ? { width: size.height, height: size.width } : size;
}

/**
 * The ink where it lands on the printed label: turned a quarter clockwise
 * with the picture when asked (the offsets swapped with it, as the back end
 * does), then moved by the offsets.
 */
export function printedInk(ink: InkBox, size: { width: number; height: number }, offsetX: number, offsetY: number, rotate90: boolean): InkBox {
  const turned = rotate90 ? { left: size.height - ink.bottom, top: ink.left, right: size.height - ink.top, bottom: ink.right } : ink;
  const dx = rotate90 ? offsetY : offsetX;
  const dy = rotate90 ? offsetX : offsetY;
  return { left: turned.left + dx, top: turned.top + dy, right: turned.right + dx, bottom: turned.bottom + dy };
}

/** Whether any of the ink lies in the band the paper's margins leave unprinted on a label of that size. */
export function inkInBand(paper: LabelPaper, ink: InkBox, size: { width: number; height: number }): boolean {
  if (ink.right <= ink.left || ink.bottom <= ink.top) return false;
  return (
    ink.left < paper.labelLeft ||
    ink.top < paper.labelTop ||
    ink.right > size.width - paper.labelRight ||
    ink.bottom > size.height - paper.labelBottom
  );
}

/** A length in mm as the notice writes it: at most `decimals` decimals, no trailing zeros. */
export function mmText(mm: number, decimals: number): string {
  return String(Number(mm.toFixed(decimals)));
}

/** The values of the notice's placeholders: the paper as listed and its band. */
export function bandNoticeParams(paper: LabelPaper) {
  return {
    width: mmText(paper.paperWidth, 2),
    height: mmText(paper.paperHeight, 2),
    top: mmText(paper.top, 1),
    bottom: mmText(paper.bottom, 1),
    left: mmText(paper.left, 1),
    right: mmText(paper.right, 1),
  };
}
