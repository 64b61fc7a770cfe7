// Draws a `qrcode` shape: the picture of its modules stretched over the box.
import { memo } from "react";
import { Image } from "react-konva";
import type { RendererProps } from "../shapeNode";
import { codeImageAttrs } from "./codeNode";
import { useQrPicture } from "./useCodePictures";

function QrCodeShape({ shape, isBackground }: RendererProps) {
  const picture = useQrPicture(shape);
  return <Image image={picture} {...codeImageAttrs(shape, isBackground)} />;
}

export const QrCodeRenderer = memo(QrCodeShape);
