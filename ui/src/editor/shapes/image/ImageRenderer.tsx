// Draws an `image` shape: its ground, then the picture, tinted in the stroke
// colour unless that is "#000000".
import Konva from "konva";
import { memo, useEffect, useRef } from "react";
import { Group, Image, Rect } from "react-konva";
import type { RendererProps } from "../shapeNode";
import { imageGroundAttrs, imageGroupAttrs, imagePictureAttrs } from "./imageNode";
import { solidBlockImage } from "./solidBlockImage";
import { tintChannels, tintPixelRatio } from "./tint";
import { useShapePicture } from "./useShapePicture";

function ImageShape({ shape, isBackground }: RendererProps) {
  const picture = useShapePicture(shape.src, () => solidBlockImage(shape));
  const pictureRef = useRef<Konva.Image>(null);
  const { stroke, width, height, hasCrop, cropLeft, cropTop, cropRight, cropBottom } = shape;

  useEffect(() => {
    const node = pictureRef.current;
    if (!node || !picture) return;
    const tint = tintChannels(stroke);
    if (!tint) {
      if (node.isCached()) {
        node.clearCache();
        node.filters([]);
      }
      return;
    }
    // Brighten 1 turns every pixel white, RGB then multiplies it by the tint: alpha stays.
    node.cache({ pixelRatio: tintPixelRatio(picture.width, picture.height, width, height) });
    node.filters([Konva.Filters.Brighten, Konva.Filters.RGB]);
    node.brightness(1);
    node.red(tint.red);
    node.green(tint.green);
    node.blue(tint.blue);
    node.getLayer()?.batchDraw();
  }, [picture, stroke, width, height, hasCrop, cropLeft, cropTop, cropRight, cropBottom]);

  return (
    <Group {...imageGroupAttrs(shape, isBackground)}>
      <Rect {...imageGroundAttrs(shape)} />
      {picture && <Image ref={pictureRef} image={picture} {...imagePictureAttrs(shape)} />}
    </Group>
  );
}

export const ImageRenderer = memo(ImageShape);
