// The tint of an image: the stroke colour every visible pixel takes, read
// from a hexadecimal colour text. "#000000" means no tint.

/** Red, green and blue of a tint, 0 to 255 each. */
export interface TintChannels {
  red: number;
  green: number;
  blue: number;
}

/**
 * The tint a stroke text asks for, or null for none: "#000000" exactly, or a
 * text that is not a number sign followed by at least three pairs of
 * hexadecimal digits (a colour name such as "transparent" does not tint).
 * Three-digit colours are widened by doubling each digit; digits after the
 * third pair (an alpha) are not read.
 */
export function tintChannels(stroke: unknown): TintChannels | null {
  if (typeof stroke !== "string" || stroke === "#000000") return null;
  let digits = stroke.startsWith("#") ? stroke.slice(1) : "";
  if (!/^[0-9a-f]*$/i.test(digits)) return null;
  if (digits.length === 3) digits = [...digits].map((digit) => digit + digit).join("");
  if (digits.length < 6) return null;
  const channel = (index: number) => parseInt(digits.slice(index * 2, index * 2 + 2), 16);
  return { red: channel(0), green: channel(1), blue: channel(2) };
}

/** The cache pixel ratio at which the filter works on the picture's own pixels. */
export function tintPixelRatio(pictureWidth: number, pictureHeight: number, boxWidth: number, boxHeight: number): number {
  const ratio = Math.max(pictureWidth / boxWidth, pictureHeight / boxHeight);
  return Number.isFinite(ratio) && ratio > 0 ? ratio : 1;
}
