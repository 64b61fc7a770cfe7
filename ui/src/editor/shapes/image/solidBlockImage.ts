// The stand-in picture of a shape that cannot draw its own: a block of the
// shape's size in its stroke colour, as an SVG data URL.
import type { DrawnShape } from "../shapeNode";

// Attribute values are escaped so that a colour text cannot end the markup early.
function attributeText(value: unknown): string {
  return String(value)
    .replace(/&/g, "&amp;")
    .replace(/"/g, "&quot;")
    .replace(/</g, "&lt;")
    .replace(/>/g, "&gt;");
}

/** A data URL of an SVG of the shape's width and height filled with its stroke colour. */
export function solidBlockImage(shape: Pick<DrawnShape, "width" | "height" | "stroke">): string {
  const markup =
    `<svg xmlns="http://www.w3.org/2000/svg" width="${attributeText(shape.width)}" height="${attributeText(shape.height)}">` +
    `<rect width="100%" height="100%" fill="${attributeText(shape.stroke)}"/></svg>`;
  return "data:image/svg+xml;charset=utf-8," + encodeURIComponent(markup);
}
