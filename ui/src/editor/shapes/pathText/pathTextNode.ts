// The nodes of a path text: a group spanning the box, the guide path while
// selected and the text along the path, both inset by half the font size.
import { EDITING_AID_NAME } from "../editingAid";
import { HIT_STROKE_WIDTH, dashOf, placementAttrs, type DrawnShape } from "../shapeNode";
import { applyTextTransform, fontStyleOf } from "../text/textStyle";
import { pathTextPathData } from "./pathTextPath";

/** Screen px of the guide's stroke, whatever the zoom. */
const GUIDE_WIDTH = 2;

export function pathTextLayout(shape: DrawnShape) {
  const fontSize = shape.fontSize ?? 12;
  const iw = Math.max(0, shape.width - shape.strokeWidth);
  const ih = Math.max(0, shape.height - shape.strokeWidth);
  const data = pathTextPathData(shape, Math.max(0, iw - fontSize), Math.max(0, ih - fontSize));
  return { iw, ih, data, hasText: Math.min(shape.width, shape.height) >= fontSize };
}

export function pathTextGroupAttrs(shape: DrawnShape, iw: number, ih: number, isBackground = false) {
  const { opacity: _opacity, ...placement } = placementAttrs(shape, isBackground);
  return { ...placement, width: iw, height: ih, offsetX: iw / 2, offsetY: ih / 2, hitStrokeWidth: HIT_STROKE_WIDTH };
}

export function pathTextGuideAttrs(shape: DrawnShape, data: string, zoom: number) {
  const inset = -(shape.fontSize ?? 12) / 2;
  return { data, stroke: "#bbbbbb", strokeWidth: GUIDE_WIDTH / zoom, offsetX: inset, offsetY: inset, listening: false, name: EDITING_AID_NAME };
}

export function pathTextAttrs(shape: DrawnShape, data: string) {
  const inset = -(shape.fontSize ?? 12) / 2;
  return {
    data,
    text: applyTextTransform(shape.text, shape.textTransform),
    opacity: shape.opacity,
    fill: shape.fill,
    stroke: shape.stroke,
    strokeWidth: shape.strokeWidth,
    dash: dashOf(shape),
    fontSize: shape.fontSize,
    fontFamily: shape.fontFamily,
    fontStyle: fontStyleOf(shape),
    letterSpacing: shape.letterSpacing,
    align: shape.pathStyle === "circle" || shape.horizontalAlign === "bottom-center" ? "center" : shape.horizontalAlign,
    offsetX: inset,
    offsetY: inset,
  };
}
