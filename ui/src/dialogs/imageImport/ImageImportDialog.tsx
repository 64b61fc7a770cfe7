// Turns a chosen picture into a black-and-white image shape: crop, grey
// threshold, inversion, smoothing, trimming, and whether white stays
// transparent, previewed beside the picture and added on Confirm.
import { useEffect, useRef, useState } from "react";
import ReactCrop, { type PercentCrop, type PixelCrop } from "react-image-crop";
import "react-image-crop/dist/ReactCrop.css";
import { useDesignStore, type CanvasSize } from "../../editor/store/designStore";
import { useI18n } from "../../i18n";
import { ModalPanel } from "../../panels/primitives";
import { initialCrop, shownPictureSize, type Size } from "./cropGeometry";
import { imageImportStore } from "./imageImportInstance";
import type { ImageProcessorSettings } from "./imageSettings";
import { ImportSettingsControls } from "./ImportSettingsControls";
import { PREVIEW_MAX_AREA } from "./pixelPipeline";
import { croppedRegion, processImage, wholePicture, type PictureRegion, type WorkingPixels } from "./processImage";
import type { LoadedPicture } from "./pictureFile";

interface ImageImportDialogProps {
  isOpen: boolean;
  onClose: () => void;
  imageFile: File | null;
}

type RegionOf = (picture: LoadedPicture, completed: PixelCrop | undefined, shown: Size | undefined, element: HTMLImageElement | null) => PictureRegion;

/** The region under the crop, or the whole picture; the same object for the same picture and crop. */
function makeRegionCache(): RegionOf {
  let kept: { key: unknown[]; region: PictureRegion } | null = null;
  return (picture, completed, shown, element) => {
    const key = [picture, completed, shown];
    if (kept && kept.key.every((part, i) => part === key[i])) return kept.region;
    let region = wholePicture(picture.image);
    if (completed) {
      try {
        const size = shown ?? (element && shownPictureSize(element));
        if (!size) throw new Error("the picture has no shown size");
        region = croppedRegion(picture.image, completed, size);
      } catch (error) {
        console.error("Error creating cropped image:", error);
      }
    }
    kept = { key, region };
    return region;
  };
}

/**
 * Keeps the processed canvas up to date with a preview of at most
 * PREVIEW_MAX_AREA pixels; tells the picture whose preview it holds and how
 * many runs have finished.
 */
function useProcessedPreview(
  canvas: React.RefObject<HTMLCanvasElement | null>,
  picture: LoadedPicture | null,
  settings: ImageProcessorSettings,
  crop: { completed?: PixelCrop; shown?: Size; element: React.RefObject<HTMLImageElement | null> },
  regionOf: RegionOf,
  label: CanvasSize,
  isOpen: boolean,
): { previewOf: LoadedPicture | null; finishedRuns: number } {
  const [previewOf, setPreviewOf] = useState<LoadedPicture | null>(null);
  const [finishedRuns, setFinishedRuns] = useState(0);
  const run = useRef(0);
  const working = useRef<WorkingPixels | null>(null);
  const { completed, shown, element } = crop;
  const { threshold, invertColor, smoothEdges, removeWhitespace } = settings;

  useEffect(() => {
    const target = canvas.current;
    const id = ++run.current;
    if (!picture || !isOpen || !target) return;
    const region = regionOf(picture, completed, shown, element.current);
    const passes = { threshold, invertColor, smoothEdges, removeWhitespace, makeWhiteTransparent: true };
    void processImage(region, target, passes, label, working, () => run.current === id, PREVIEW_MAX_AREA).then((done) => {
      if (!done) return;
      setPreviewOf(picture);
      setFinishedRuns((count) => count + 1);
    });
  }, [canvas, regionOf, picture, isOpen, completed, shown, element, threshold, invertColor, smoothEdges, removeWhitespace, label]);

  return { previewOf, finishedRuns };
}

export function ImageImportDialog({ isOpen, onClose, imageFile }: ImageImportDialogProps) {
  const { t } = useI18n();
  const settings = imageImportStore((state) => state.settings);
  const confirming = imageImportStore((state) => state.confirming);
  const loaded = imageImportStore((state) => state.loaded);
  // The picture is kept with its file: until the chosen file has loaded, the last file's picture must
  // not count as the new one's (Confirm would add it).
  const picture = loaded !== null && loaded.file === imageFile ? loaded.picture : null;
  const [percentCrop, setPercentCrop] = useState<PercentCrop>();
  const [completed, setCompleted] = useState<PixelCrop>();
  const [shown, setShown] = useState<Size>();
  const shownImage = useRef<HTMLImageElement>(null);
  const processed = useRef<HTMLCanvasElement>(null);
  const cropTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  const label = useDesignStore((state) => state.canvasSizePixels);
  const [regionOf] = useState(makeRegionCache);
  const crop = { completed, shown, element: shownImage };
  const { previewOf, finishedRuns } = useProcessedPreview(processed, picture, settings, crop, regionOf, label, isOpen);
  const hasPreview = picture !== null && previewOf === picture;

  useEffect(() => () => clearTimeout(cropTimer.current), []);
  useEffect(() => {
    if (imageFile) void imageImportStore.getState().takeFile(imageFile, onClose);
  }, [imageFile, onClose]);
  // The full-size result that Confirm makes. Closing the dialog or changing what the preview shows drops
  // it, so that the added image is always the one previewed.
  useEffect(() => imageImportStore.getState().dropResult(), [isOpen, picture, settings, completed, shown, label]);
  useEffect(() => {
    // A new file starts without a crop and with an empty result.
    setPercentCrop(undefined);
    setCompleted(undefined);
    setShown(undefined);
    const canvas = processed.current;
    if (canvas) canvas.width = canvas.height = 0;
  }, [imageFile]);
  // Nothing shows until the picture has loaded: a file that gives none gets an error box instead.
  if (!isOpen || !picture) return null;

  const onShownLoad = () => {
    clearTimeout(cropTimer.current);
    cropTimer.current = setTimeout(() => {
      const size = shownImage.current && shownPictureSize(shownImage.current);
      if (!size) return;
      const first = initialCrop(size);
      setShown(size);
      setPercentCrop(first.percent);
      setCompleted(first.pixels);
    }, 100);
  };
  const resetCrop = () => {
    setPercentCrop(undefined);
    setCompleted(undefined);
    setShown(undefined);
  };
  const confirm = () => {
    if (!hasPreview) return;
    void imageImportStore.getState().confirm(regionOf(picture, completed, shown, shownImage.current), label, onClose);
  };

  const pane = "flex h-[320px] items-center justify-center overflow-hidden rounded border border-gray-200";
  return (
    <ModalPanel open={isOpen} title={t("image_proc.title")} onClose={onClose} testId="image-import">
      <div className="flex flex-col gap-4 overflow-y-auto p-4">
        <div className="flex gap-2">
          <div className="min-w-0 flex-1">
            <h3 className="mb-1 text-sm font-medium">{t("image_proc.original")}</h3>
            <div className={`${pane} bg-gray-50`}>
              <ReactCrop crop={percentCrop} onChange={(_pixels, percent) => setPercentCrop(percent)} onComplete={(pixels) => setCompleted(pixels.width > 0 && pixels.height > 0 ? pixels : undefined)}>
                <img ref={shownImage} src={picture.url} alt="" onLoad={onShownLoad} style={{ maxHeight: 300, maxWidth: "100%" }} />
              </ReactCrop>
            </div>
          </div>
          <div className="min-w-0 flex-1">
            <h3 className="mb-1 text-sm font-medium">{t("image_proc.processed")}</h3>
            <div className={pane}>
              <canvas ref={processed} data-testid="processed-image" data-finished-runs={finishedRuns} className="max-h-full max-w-full object-contain" />
            </div>
          </div>
        </div>
        <ImportSettingsControls settings={settings} onChange={imageImportStore.getState().setSettings} canResetCrop={completed !== undefined} onResetCrop={resetCrop} />
      </div>
      <div className="flex justify-end gap-3 border-t border-gray-200 p-6">
        <button type="button" className="rounded border border-gray-300 px-4 py-2 text-gray-700 hover:bg-gray-50" onClick={onClose}>
          {t("image_proc.cancel")}
        </button>
        <button type="button" disabled={!hasPreview || confirming} className="rounded bg-[#0a84ff] px-4 py-2 text-white disabled:cursor-not-allowed disabled:opacity-50" onClick={confirm}>
          {t("image_proc.confirm")}
        </button>
      </div>
    </ModalPanel>
  );
}
