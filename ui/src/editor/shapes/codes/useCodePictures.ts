// The pictures of codes, made again only when a field they depend on
// changes: moving, turning or fading a code makes no new picture.
import { useMemo } from "react";
import { solidBlockImage } from "../image/solidBlockImage";
import { useShapePicture } from "../image/useShapePicture";
import type { DrawnShape } from "../shapeNode";
import { barcodePicture } from "./barcodePicture";
import { qrPicture } from "./qrPicture";

export function useBarcodePicture(shape: DrawnShape): HTMLImageElement | undefined {
  const { text, format, flat, width, height, fill, stroke, displayValue, fontFamily, fontSize, bold, italic, textMargin, textAlign } = shape;
  const src = useMemo(
    () => barcodePicture({ text, format, flat, width, height, fill, stroke, displayValue, fontFamily, fontSize, bold, italic, textMargin, textAlign }),
    [text, format, flat, width, height, fill, stroke, displayValue, fontFamily, fontSize, bold, italic, textMargin, textAlign],
  );
  return useShapePicture(src, () => solidBlockImage(shape), true);
}

export function useQrPicture(shape: DrawnShape): HTMLImageElement | undefined {
  const { text, width, height, fill, stroke, level } = shape;
  const src = useMemo(() => qrPicture({ text, width, height, fill, stroke, level }), [text, width, height, fill, stroke, level]);
  return useShapePicture(src, () => solidBlockImage(shape), true);
}
