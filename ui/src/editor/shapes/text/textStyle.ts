// How a text shape's fields turn into what Konva and the browser draw: the
// shown text after its case transform, the font style and decoration words
// and the font description the browser loads.
import { shapeText } from "../../model/shapeText";

/** The text as shown: the stored text stays as typed, the transform applies when drawing. */
export function applyTextTransform(text: unknown, transform: unknown): string {
  const value = shapeText({ text });
  switch (transform) {
    case "uppercase":
      return value.toUpperCase();
    case "lowercase":
      return value.toLowerCase();
    case "capitalize":
      return value
        .split(" ")
        .map((word) => word.charAt(0).toUpperCase() + word.slice(1).toLowerCase())
        .join(" ");
    default:
      return value;
  }
}

interface StyleFlags {
  bold?: unknown;
  italic?: unknown;
  underline?: unknown;
  strikethrough?: unknown;
}

/** Konva's font style words: "bold " and "italic ", each with its blank. */
export function fontStyleOf(shape: StyleFlags): string {
  return (shape.bold ? "bold " : "") + (shape.italic ? "italic " : "");
}

/** Konva's text decoration words: "underline " and "line-through ". */
export function textDecorationOf(shape: StyleFlags): string {
  return (shape.underline ? "underline " : "") + (shape.strikethrough ? "line-through " : "");
}

/** The CSS font the browser is asked to load, e.g. italic bold 12px "Arial". */
export function fontDescription(shape: StyleFlags & { fontSize?: unknown; fontFamily?: unknown }): string {
  const size = typeof shape.fontSize === "number" && Number.isFinite(shape.fontSize) ? shape.fontSize : 16;
  const family = typeof shape.fontFamily === "string" && shape.fontFamily !== "" ? shape.fontFamily : "sans-serif";
  return `${shape.italic ? "italic " : ""}${shape.bold ? "bold " : ""}${size}px "${family.replace(/["\\]/g, "\\$&")}"`;
}
