// Draws a `barcode` shape: the picture of its bars stretched over the box.
import { memo } from "react";
import { Image } from "react-konva";
import type { RendererProps } from "../shapeNode";
import { codeImageAttrs } from "./codeNode";
import { useBarcodePicture } from "./useCodePictures";

function BarcodeShape({ shape, isBackground }: RendererProps) {
  const picture = useBarcodePicture(shape);
  return <Image image={picture} {...codeImageAttrs(shape, isBackground)} />;
}

export const BarcodeRenderer = memo(BarcodeShape);
