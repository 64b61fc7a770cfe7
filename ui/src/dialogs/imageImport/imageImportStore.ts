// The image import's workflow: the chosen file's picture, which the dialog
// shows only once it has loaded (a file that gives none gets an error box
// instead); the processing settings, kept between imports; and Confirm,
// which makes the full-size result of what the preview shows and adds it as
// an image shape. The crop and the preview canvas stay with the dialog,
// which hands Confirm the region.
import { create } from "zustand";
import type { ShapeProps } from "../../editor/model/shape";
import type { CanvasSize } from "../../editor/store/designStore";
import { t } from "../../i18n";
import type { ImageProcessorSettings } from "./imageSettings";
import { MAX_PICTURE_PIXELS } from "./pictureCheck";
import type { LoadedPicture, PictureFailure } from "./pictureFile";
import { importedShapeSize } from "./pixelPipeline";
import type { PictureRegion, StillCurrent } from "./processImage";

/** The finished black-and-white result of an import. */
export interface ImportedPicture {
  width: number;
  height: number;
  /** PNG data URL. */
  src: string;
}

export interface ImageImportDeps {
  /** The picture of a chosen file, or why it gives none. */
  loadPicture: (file: File) => Promise<LoadedPicture | PictureFailure>;
  /** Lets a picture that is no longer shown go. */
  releasePicture: (picture: LoadedPicture) => void;
  showError: (title: string, message: string) => void;
  loadSettings: () => ImageProcessorSettings;
  saveSettings: (settings: ImageProcessorSettings) => void;
  /** Runs the passes over the region at full size; null when a later run or a close made it stale. */
  makePicture: (region: PictureRegion, settings: ImageProcessorSettings, label: CanvasSize, isCurrent: StillCurrent) => Promise<ImportedPicture | null>;
  /** The side the added image is fitted to, in canvas px. */
  shapeSide: () => number;
  addImage: (props: ShapeProps) => void;
}

export interface ImageImportState {
  /** The picture of the file chosen last, once it has loaded. */
  loaded: { file: File; picture: LoadedPicture } | null;
  /** Loads a chosen file's picture; when it gives none, an error box tells why and `onFailure` runs. */
  takeFile: (file: File, onFailure: () => void) => Promise<void>;
  settings: ImageProcessorSettings;
  /** A Confirm is making its result. */
  confirming: boolean;
  setSettings: (settings: ImageProcessorSettings) => void;
  /** Drops a result in the making: the dialog closed or the preview changed, so the added image would not be the one shown. */
  dropResult: () => void;
  /** Makes the result, keeps the settings, adds the image and closes; nothing when one is already being made. */
  confirm: (region: PictureRegion, label: CanvasSize, onClose: () => void) => Promise<void>;
}

/** The record of the added image: the result fitted to the side, cropped to nothing, on white unless white is transparent. */
export function importedImageProps(picture: ImportedPicture, settings: ImageProcessorSettings, side: number): ShapeProps {
  const { width, height } = importedShapeSize(picture.width, picture.height, side);
  return {
    width,
    height,
    fill: settings.makeWhiteTransparent ? "transparent" : "#ffffff",
    src: picture.src,
    originalWidth: picture.width,
    originalHeight: picture.height,
    cropLeft: 0,
    cropTop: 0,
    cropRight: picture.width,
    cropBottom: picture.height,
  };
}

/** What the error box says of a file that gives no picture. */
export function pictureFailureText(failure: PictureFailure): string {
  if (failure.reason === "not-picture") return t("image_proc.not_picture");
  if (failure.reason === "damaged") return t("image_proc.damaged");
  return t("image_proc.too_large", { n: failure.width, m: failure.height, value: MAX_PICTURE_PIXELS / 1e6 });
}

const isFailure = (result: LoadedPicture | PictureFailure): result is PictureFailure => "ok" in result;

/** Makes an image import store over the given storage, processing and design. */
export function createImageImportStore(deps: ImageImportDeps) {
  // Counted so that a result can tell whether it is still wanted.
  let confirmRound = 0;
  // The file being loaded: a picture of a file chosen before it is let go unseen.
  let chosen: File | null = null;
  return create<ImageImportState>()((set, get) => ({
    loaded: null,
    takeFile: async (file, onFailure) => {
      chosen = file;
      const shown = get().loaded;
      if (shown && shown.file !== file) {
        deps.releasePicture(shown.picture);
        set({ loaded: null });
      }
      const result = await deps.loadPicture(file);
      if (chosen !== file) {
        if (!isFailure(result)) deps.releasePicture(result);
        return;
      }
      if (isFailure(result)) {
        deps.showError(t("image_proc.failed"), pictureFailureText(result));
        onFailure();
        return;
      }
      set({ loaded: { file, picture: result } });
    },
    settings: deps.loadSettings(),
    confirming: false,
    setSettings: (settings) => set({ settings }),
    dropResult: () => {
      confirmRound++;
      set({ confirming: false });
    },
    confirm: async (region, label, onClose) => {
      if (get().confirming) return;
      const round = ++confirmRound;
      const { settings } = get();
      set({ confirming: true });
      const picture = await deps.makePicture(region, settings, label, () => confirmRound === round);
      if (confirmRound !== round) return;
      set({ confirming: false });
      if (!picture) return;
      deps.saveSettings(settings);
      deps.addImage(importedImageProps(picture, settings, deps.shapeSide()));
      onClose();
    },
  }));
}
