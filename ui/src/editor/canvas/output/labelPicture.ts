// The label as a picture, for the print, the save's thumbnail and the export.
// The shape nodes of the canvas stage (and, on the label ground, its
// background) are drawn in their stacking order onto a canvas of their own,
// as the layer draws them at scale 1 and position 0: each node is drawn with
// its transform within the layer, so the stage's zoom and pan are left as
// they are and nothing else of the layer (grid, rulers, border, guides,
// handles) is drawn. Editing aids inside shapes are hidden while their shape
// is drawn. A large design can be drawn in slices, with the page answering
// between them.
import Konva from "konva";
import { designStore } from "../../store/designStore";
import { regionRequest } from "./pictureSize";
import { BACKGROUND_ID } from "../pointer/pressTarget";
import { EDITING_AID_NAME } from "../../shapes/editingAid";
import { canvasElement, SceneCanvas } from "../../shapes/konvaInternals";
import { mountEveryShape } from "../large/shapeMounting";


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

// What a picture draws: its canvases, and the nodes in their stacking order.
interface PicturePlan {
  request: LabelPictureRequest;
  layer: Konva.Layer;
  canvas: SceneCanvas;
  // Where a node that is drawn through a buffer (opacity over fill and stroke) is put together.
  buffer: SceneCanvas;
  nodes: Konva.Node[];
  background: Konva.Node | undefined;
  editorOnly: Konva.Node[];
  next: number;
}

function planPicture(request: LabelPictureRequest): PicturePlan {
  // Shapes of a design still being mounted have no nodes yet.
  mountEveryShape();
  const stage = Konva.stages[0];
  if (!stage) throw new Error("Konva.Stage is not found!");
  const layer = stage.getLayers()[0];
  if (!layer) throw new Error("Konva.Layer is not found!");
  const children = layer.getChildren();
  const background = request.ground === "label" ? children.find((node) => node.id() === BACKGROUND_ID) : undefined;
  const nodes = children.filter((node) => node.visible() && (node === background || request.shapeIds.has(node.id())));
  const region = regionRequest(request.width, request.height, request.pixelRatio);
  const canvas = new SceneCanvas({ width: region.width, height: region.height, pixelRatio: region.pixelRatio });
  const buffer = new SceneCanvas({
    width: canvas.width / canvas.pixelRatio,
    height: canvas.height / canvas.pixelRatio,
    pixelRatio: canvas.pixelRatio,
  });
  const editorOnly = layer.find(`.${EDITING_AID_NAME}`);
  return { request, layer, canvas, buffer, nodes, background, editorOnly, next: 0 };
}

// Draws the plan's next nodes until the deadline (performance.now()) has passed, at least one.
function drawSlice(plan: PicturePlan, deadline: number): void {
  const { request, layer, nodes, background } = plan;
  const hidden = plan.editorOnly.filter((node) => node.visible());
  rendering = true;
  try {
    for (const node of hidden) node.visible(false);
    do {
      const node = nodes[plan.next++];
      // A node the canvas took away since the plan was made is not part of the label any more.
      if (node.getLayer() !== layer) continue;
      if (node === background) {
        const attrs = saveAttrs(node, BACKGROUND_KEYS);
        try {
          fillWholeLabel(node, request.width, request.height);
          node.drawScene(plan.canvas, layer, plan.buffer);
        } finally {
          node.setAttrs(attrs[1]);
        }
      } else {
        node.drawScene(plan.canvas, layer, plan.buffer);
      }
    } while (plan.next < nodes.length && performance.now() < deadline);
  } finally {
    for (const node of hidden) node.visible(true);
    rendering = false;
  }
}

function finishPicture(plan: PicturePlan): HTMLCanvasElement {
  const picture = canvasElement(plan.canvas);
  return plan.request.ground === "white" ? onWhite(picture) : picture;
}

/**
 * Draws the label into a new canvas of pictureSize pixels. Fails with
 * "Konva.Stage is not found!" or "Konva.Layer is not found!" when the canvas
 * stage is missing.
 */
export function renderLabelPicture(request: LabelPictureRequest): HTMLCanvasElement {
  const plan = planPicture(request);
  if (plan.nodes.length > 0) drawSlice(plan, Infinity);
  return finishPicture(plan);
}

/** How long one slice of a picture drawn in slices may take, in ms. */
export const PICTURE_SLICE_MS = 30;

/**
 * The same picture as renderLabelPicture, drawn in slices of about
 * PICTURE_SLICE_MS with a task boundary between them, so that the page goes
 * on answering. Each node is drawn as it is when its slice runs.
 */
export async function renderLabelPictureInSlices(request: LabelPictureRequest): Promise<HTMLCanvasElement> {
  const plan = planPicture(request);
  while (plan.next < plan.nodes.length) {
    drawSlice(plan, performance.now() + PICTURE_SLICE_MS);
    if (plan.next < plan.nodes.length) await new Promise((resolve) => setTimeout(resolve, 0));
  }
  return finishPicture(plan);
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
