// The page's one save logic, over the back end's label commands, the canvas
// stage and the page's message boxes.
import { labelCanvasProblem, renderLabelPicture, renderLabelPictureInSlices } from "../../editor/canvas";
import { designStore } from "../../editor/store/designStore";
import { showError, showSuccessToast } from "../../panels/primitives";
import { invoke } from "../../platform/bridge";
import { askForCollectorRound } from "../../platform/collectorRound";
import { createSaveFlow } from "./saveFlow";

/** Width of a label's thumbnail in pixels. */
export const THUMBNAIL_WIDTH = 200;

export const saveFlow = createSaveFlow({
  invoke: (command, args) => invoke(command, args).finally(askForCollectorRound),
  canvasProblem: labelCanvasProblem,
  renderThumbnail: async (shapes, size, sliced) => {
    const width = Math.max(1, size.width);
    const height = Math.max(1, size.height);
    const request = {
      width,
      height,
      pixelRatio: THUMBNAIL_WIDTH / width,
      shapeIds: new Set(shapes.map((shape) => shape.id)),
      ground: "none" as const,
    };
    const picture = sliced ? await renderLabelPictureInSlices(request) : renderLabelPicture(request);
    return picture.toDataURL("image/png");
  },
  document: () => designStore.getState(),
  markDesignAsSaved: () => designStore.getState().markDesignAsSaved(),
  showError: (title, message) => void showError(title, message),
  showSuccessToast: (text) => void showSuccessToast(text),
  setLocation: (url) => {
    window.location.href = url;
  },
});
