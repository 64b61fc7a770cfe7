// The label as a picture, for the print, the save's thumbnail and the export.
// The canvas stage is drawn at scale 1 and position 0 with only the shape
// nodes showing (grid, rulers, border, guides, handles hidden), and put back
// as it was before the routine returns: it runs in one synchronous go, so
// the editor never shows the altered stage, and nothing listening to the
// layer's drawing may act on it (see isRenderingLabelPicture).
import Konva from "konva";
import { designStore } from "../store/designStore";
import { regionRequest } from "./pictureSize";
import { BACKGROUND_ID } from "./pressTarget";
import { EDITING_AID_NAME } from "../shapes/editingAid";


/** What lies under the shapes: nothing, the white label area without its outline, or opaque white everywhere. */
export type PictureGround = "none" | "label" | "white";

export interface LabelPictureRequest {
  /** The label's size in canvas px. */
  width: number;
  height: number;
  /** Device pixels per canvas px. */
  pixelRatio: number;
  /** The ids of the document's shapes: every other direct child of the layer is hidden. */
  shapeIds: ReadonlySet<string>;
  ground: PictureGround;
}

let rendering = false;

/** True while the stage is being drawn for a picture: draw listeners must then leave every store alone. */
export function isRenderingLabelPicture(): boolean {
  return rendering;
}

// The attributes the run changes on a node, to be given back afterwards.
type SavedAttrs = [Konva.Node, Record<string, unknown>];

function saveAttrs(node: Konva.Node, keys: readonly string[]): SavedAttrs {
  const attrs = node.getAttrs() as Record<string, unknown>;
  return [node, Object.fromEntries(keys.map((key) => [key, attrs[key]]))];
}

const BACKGROUND_KEYS = ["strokeWidth", "width", "height", "offsetX", "offsetY", "radiusX", "radiusY"];

// The background as the bare white label: no outline, and covering the whole
// label (its outline is drawn inside the box, so the fill alone stops short).
function fillWholeLabel(background: Konva.Node, width: number, height: number) {
  background.setAttr("strokeWidth", 0);
  if (background instanceof Konva.Ellipse) {
    background.radiusX(width / 2);
    background.radiusY(height / 2);
  } else {
    background.setAttrs({ width, height, offsetX: width / 2, offsetY: height / 2 });
  }
}

// The picture on opaque white.
function onWhite(picture: HTMLCanvasElement): HTMLCanvasElement {
  const canvas = document.createElement("canvas");
  canvas.width = picture.width;
  canvas.height = picture.height;
  const context = canvas.getContext("2d");
  if (!context) throw new Error("Failed to get a 2D context");
  context.fillStyle = "#FFFFFF";
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.drawImage(picture, 0, 0);
  return canvas;
}

/** Why the label cannot be drawn now ("Stage is not found!", "Layer is not found!"), or null when it can. */
export function labelCanvasProblem(): string | null {
  const stage = Konva.stages[0];
  if (!stage) return "Stage is not found!";
  return stage.getLayers()[0] ? null : "Layer is not found!";
}

/**
 * Draws the label into a new canvas of pictureSize pixels. Fails with
 * "Konva.Stage is not found!" or "Konva.Layer is not found!" when the canvas
 * stage is missing.
 */
export function renderLabelPicture(request: LabelPictureRequest): HTMLCanvasElement {
  const stage = Konva.stages[0];
  if (!stage) throw new Error("Konva.Stage is not found!");
  const layer = stage.getLayers()[0];
  if (!layer) throw new Error("Konva.Layer is not found!");

  const scale = stage.scale() ?? { x: 1, y: 1 };
  const position = stage.position();
  const children = layer.getChildren();
  const visibility = children.map((node) => node.visible());
  const editorOnly = layer.find(`.${EDITING_AID_NAME}`).filter((node) => node.visible());
  const background = request.ground === "label" ? children.find((node) => node.id() === BACKGROUND_ID) : undefined;
  const backgroundAttrs = background ? saveAttrs(background, BACKGROUND_KEYS) : undefined;

  rendering = true;
  try {
    stage.scale({ x: 1, y: 1 });
    stage.position({ x: 0, y: 0 });
    for (const node of children) {
      if (node !== background && !request.shapeIds.has(node.id())) node.visible(false);
    }
    for (const node of editorOnly) node.visible(false);
    if (background) fillWholeLabel(background, request.width, request.height);
    const picture = layer.toCanvas(regionRequest(request.width, request.height, request.pixelRatio));
    return request.ground === "white" ? onWhite(picture) : picture;
  } finally {
    if (backgroundAttrs) backgroundAttrs[0].setAttrs(backgroundAttrs[1]);
    for (const node of editorOnly) node.visible(true);
    children.forEach((node, index) => node.visible(visibility[index]));
    stage.position(position);
    stage.scale(scale);
    rendering = false;
  }
}

/** The open document's label drawn on a canvas of its own at a pixel ratio. */
export function labelPictureCanvas(pixelRatio: number, ground: PictureGround): HTMLCanvasElement {
  const { shapes, canvasSizePixels } = designStore.getState();
  return renderLabelPicture({
    width: canvasSizePixels.width,
    height: canvasSizePixels.height,
    pixelRatio,
    shapeIds: new Set(shapes.map((shape) => shape.id)),
    ground,
  });
}

/** The open document's label as a PNG data URL at a pixel ratio. */
export function labelPictureDataUrl(pixelRatio: number, ground: PictureGround): string {
  return labelPictureCanvas(pixelRatio, ground).toDataURL("image/png");
}
