// The text fits of one frame, applied as one store update. A design of
// thousands of texts asks for a fit of each as it is drawn; one update per
// text would lay out the whole canvas once per text.
import type Konva from "konva";
import type { Shape } from "../../model/shape";
import { designStore } from "../../store/designStore";
import type { ShapeChange } from "../../store/shapeEdits";
import { layOutTextAgain, requestDraw } from "../konvaInternals";
import { fontFacesState } from "./fontLoading";
import { fitTextBox, type FitMode } from "./textBox";

interface PendingFit {
  id: string;
  mode: FitMode;
  node: () => Konva.Text | null;
  /** The font faces' state before the node was last laid out (see fontFacesState). */
  laidOutAt: string | null;
  cancelled: boolean;
}

let pending: PendingFit[] = [];
let frame = 0;

// The font faces' state each text node was last laid out under, where known (see fontFacesState).
const laidOutUnder = new WeakMap<Konva.Text, string>();

/** Notes that the node was laid out while the font faces were as `fonts` says. */
export function noteLaidOut(node: Konva.Text, fonts: string): void {
  laidOutUnder.set(node, fonts);
}

/** Whether the node was laid out while the font faces were as `fonts` says: laid out again, it would come out the same. */
export function isLaidOutUnder(node: Konva.Text, fonts: string): boolean {
  return laidOutUnder.get(node) === fonts;
}

/** Lays a Konva Text out again (after a font has loaded) and redraws its layer. */
export function refreshTextLayout(node: Konva.Text): void {
  const fonts = fontFacesState();
  layOutTextAgain(node);
  laidOutUnder.set(node, fonts);
  // Asked of the node, so that a picture of the shapes it belongs to is drawn anew.
  requestDraw(node);
}

// Fits every text asked for, in the order asked, each from its record as the
// fits before it left it; one update for all, not an undo step. A node is
// laid out again only when a font face loaded since its last layout: else
// it would come out the same, and its picture be drawn anew for nothing.
function runFits() {
  frame = 0;
  const fits = pending;
  pending = [];
  const fonts = fontFacesState();
  const store = designStore.getState();
  const records = new Map<string, Shape>();
  for (const shape of store.shapes) if (!records.has(shape.id)) records.set(shape.id, shape);
  const changes: ShapeChange[] = [];
  for (const fit of fits) {
    if (fit.cancelled) continue;
    const node = fit.node();
    if (node && fit.laidOutAt !== fonts) refreshTextLayout(node);
    const current = records.get(fit.id);
    if (!current || current.type !== "text") continue;
    const box = fitTextBox(current, fit.mode);
    if (!box) continue;
    changes.push({ id: fit.id, props: { ...box } });
    records.set(fit.id, { ...current, ...box });
  }
  if (changes.length > 0) store.updateShapes(changes, false);
}

/**
 * Fits a text's box in the next frame, together with the other fits asked
 * for by then; `laidOutAt`: the font faces' state before the node was last
 * laid out, when known. Returns what cancels it.
 */
export function fitInNextFrame(
  id: string,
  mode: FitMode,
  node: () => Konva.Text | null,
  laidOutAt: string | null = null,
): () => void {
  const fit: PendingFit = { id, mode, node, laidOutAt, cancelled: false };
  pending.push(fit);
  if (frame === 0) frame = requestAnimationFrame(runFits);
  return () => {
    fit.cancelled = true;
  };
}
