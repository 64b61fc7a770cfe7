// Flips and cropping of one image, with the crop editor over the picture.
import { FlipHorizontal, FlipVertical } from "lucide-react";
import { useState } from "react";
import { useI18n, type TranslationKey } from "../../i18n";
import { CheckRow } from "../primitives";
import { ButtonRow, SectionDivider } from "./controls";
import { cropMoveFields, cropOf, cropToggleFields, outsideCropPolygon, type CropHandle } from "./imageCrop";
import { PropertySection } from "./PropertySection";
import { type SectionProps, writeToSelection } from "./sectionProps";
import type { Shape } from "../../editor/model/shape";

const handleTitles: Record<CropHandle, TranslationKey> = {
  left: "image.crop_left",
  top: "image.crop_top",
  right: "image.crop_right",
  bottom: "image.crop_bottom",
};

function CropEditor({ shape, onMove }: { shape: Shape; onMove: (handle: CropHandle, value: number) => void }) {
  const { t } = useI18n();
  const [preview, setPreview] = useState({ width: 50, height: 50 });
  const crop = cropOf(shape);
  const middleY = `${((crop.top + crop.bottom) / 2 / crop.originalHeight) * 100}%`;
  const middleX = `${((crop.left + crop.right) / 2 / crop.originalWidth) * 100}%`;
  const range = "crop-handle pointer-events-none absolute appearance-none bg-transparent";
  const handle = (side: CropHandle, max: number, value: number) => {
    const across = side === "left" || side === "right";
    // Each handle's middle line starts 8 px before the picture, so its thumb spans the whole picture; a turned
    // handle turns about the start of that line.
    const style = across
      ? { width: preview.width + 16, left: -8, top: middleY, transform: "translateY(-50%)" }
      : { width: preview.height + 16, left: middleX, top: -8, transform: "translateY(-50%) rotate(90deg)", transformOrigin: "left center" };
    return (
      <input
        key={side}
        type="range"
        className={range}
        style={style}
        min={0}
        max={max}
        value={value}
        title={t(handleTitles[side])}
        aria-label={t(handleTitles[side])}
        onChange={(event) => onMove(side, Number(event.target.value))}
      />
    );
  };
  return (
    <div className="relative mt-1 overflow-hidden rounded border border-gray-300">
      <img
        src={typeof shape.src === "string" ? shape.src : undefined}
        alt=""
        draggable={false}
        className="pointer-events-none block w-full"
        onLoad={(event) => setPreview({ width: event.currentTarget.width, height: event.currentTarget.height })}
      />
      <div className="absolute inset-0 bg-black opacity-75" style={{ clipPath: outsideCropPolygon(shape) }} />
      {handle("left", crop.originalWidth - 1, crop.left)}
      {handle("right", crop.originalWidth, crop.right)}
      {handle("top", crop.originalHeight - 1, crop.top)}
      {handle("bottom", crop.originalHeight, crop.bottom)}
    </div>
  );
}

export function ImageSection({ generalProps: shape, selectedShapes, updateShapes, createSelectButton }: SectionProps) {
  const { t } = useI18n();
  if (!shape) return null;
  const writeAll = (fields: Record<string, unknown>) => writeToSelection({ selectedShapes, updateShapes }, fields);
  const onMove = (handle: CropHandle, value: number) => {
    const fields = cropMoveFields(shape, handle, value);
    if (fields) writeAll(fields);
  };
  return (
    <>
      <SectionDivider />
      <PropertySection title={t("image.title")}>
        <div className="flex flex-col gap-4">
          <ButtonRow label={t("image.transform")}>
            {createSelectButton(<FlipVertical size={18} />, t("image.flip_v"), false, () => ({ verticalFlip: !shape.verticalFlip }))}
            {createSelectButton(<FlipHorizontal size={18} />, t("image.flip_h"), false, () => ({ horizontalFlip: !shape.horizontalFlip }))}
          </ButtonRow>
          <CheckRow id="cropEnabled" label={t("image.crop")} checked={shape.hasCrop === true} onChange={(on) => writeAll(cropToggleFields(shape, on))} />
          {shape.hasCrop === true && (
            <div>
              <CropEditor shape={shape} onMove={onMove} />
              <p className="mt-3 text-sm text-gray-500">{t("image.crop_hint")}</p>
            </div>
          )}
        </div>
      </PropertySection>
    </>
  );
}
