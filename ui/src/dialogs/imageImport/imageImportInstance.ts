// The page's one image import workflow, over the page's storage, the pixel
// passes and the design store.
import { pictureKind } from "../../editor/model/kinds";
import { relativeShapeSize } from "../../editor/model/labelMetrics";
import { designStore } from "../../editor/store/designStore";
import { showError } from "../../panels/primitives";
import { createImageImportStore } from "./imageImportStore";
import { loadImageSettings, saveImageSettings } from "./imageSettings";
import { loadPictureFile, releasePicture } from "./pictureFile";
import { processImage } from "./processImage";

export const imageImportStore = createImageImportStore({
  loadPicture: loadPictureFile,
  releasePicture,
  showError: (title, message) => void showError(title, message),
  loadSettings: loadImageSettings,
  saveSettings: saveImageSettings,
  makePicture: async (region, settings, label, isCurrent) => {
    const result = document.createElement("canvas");
    const done = await processImage(region, result, settings, label, { current: null }, isCurrent);
    return done ? { width: result.width, height: result.height, src: result.toDataURL("image/png") } : null;
  },
  shapeSide: () => relativeShapeSize(0.9, 5, 40),
  addImage: (props) => designStore.getState().addShape(pictureKind, props),
});
