// The canvas editor's public face.
export { CanvasStage, type CanvasStageProps } from "./CanvasStage";
export { groupBounds } from "./groupBounds";
export { computeSnap } from "./pointer/snapping";
export { EDITING_AID_NAME } from "../shapes/editingAid";
export {
  isRenderingLabelPicture,
  labelCanvasProblem,
  labelPictureCanvas,
  labelPictureDataUrl,
  renderLabelPicture,
  renderLabelPictureInSlices,
  type LabelPictureRequest,
  type PictureGround,
} from "./output/labelPicture";
export { pictureSize } from "./output/pictureSize";
export { whenCanvasDrawn } from "./large/picturesAtRest";
export { LABEL_SIZE_CHANGED } from "./view/useStageFit";
export { fitPointsToBox, pointsBounds, regularPolygonPoints, type Bounds } from "../shapes/points";
export { solidBlockImage } from "../shapes/image/solidBlockImage";
export { markTextForAutoFit } from "../shapes/text/autoFitMarks";
export { ensureFontLoaded } from "../shapes/text/fontLoading";
export { fitTextBox, measureTextBox } from "../shapes/text/textBox";
export { openTextEditor } from "../shapes/text/textEditor";
