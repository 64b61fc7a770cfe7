// Keeps a text shape's box fitted to its text: at the first render (tightly
// when the text was marked as new), when a field that changes the text's
// size changes (tightly), and when the box changes (growing only). Fits are
// not undo steps.
import type Konva from "konva";
import { useEffect, useRef, type RefObject } from "react";
import { shapeText } from "../../model/shapeText";
import { designStore } from "../../store/designStore";
import type { DrawnShape } from "../shapeNode";
import { takeAutoFitMark } from "./autoFitMarks";
import { ensureFontLoaded } from "./fontLoading";
import { fitTextBox, type FitMode } from "./textBox";

/** Lays a Konva Text out again (after a font has loaded) and redraws its layer. */
export function refreshTextLayout(node: Konva.Text): void {
  (node as unknown as { _setTextData(): void })._setTextData();
  node.getLayer()?.batchDraw();
}

/** Fits the box once the font is in and a frame has passed; the returned function cancels it. */
function scheduleFit(shape: DrawnShape, nodeRef: RefObject<Konva.Text | null>, mode: FitMode): () => void {
  let cancelled = false;
  let frame = 0;
  void ensureFontLoaded(shape).then(() => {
    if (cancelled) return;
    frame = requestAnimationFrame(() => {
      if (cancelled) return;
      if (nodeRef.current) refreshTextLayout(nodeRef.current);
      const store = designStore.getState();
      const current = store.shapes.find((s) => s.id === shape.id);
      if (!current || current.type !== "text") return;
      const box = fitTextBox(current, mode);
      if (box) store.updateShapes([{ id: shape.id, props: { ...box } }], false);
    });
  });
  return () => {
    cancelled = true;
    cancelAnimationFrame(frame);
  };
}

// Runs a fit whenever the key differs from the one last seen; the first key only sets the mark.
function useFitOnChange(key: string, mode: FitMode, latest: RefObject<DrawnShape>, nodeRef: RefObject<Konva.Text | null>) {
  const seen = useRef(key);
  useEffect(() => {
    if (seen.current === key) return;
    seen.current = key;
    return scheduleFit(latest.current, nodeRef, mode);
  }, [key, mode, latest, nodeRef]);
}

export function useTextBoxFit(shape: DrawnShape, nodeRef: RefObject<Konva.Text | null>): void {
  const latest = useRef(shape);
  latest.current = shape;

  useEffect(() => scheduleFit(latest.current, nodeRef, takeAutoFitMark(latest.current.id) ? "content" : "bounds"), [nodeRef]);

  const sizeFields = JSON.stringify([
    shapeText(shape), shape.textTransform, shape.fontSize, shape.fontFamily, shape.bold, shape.italic,
    shape.letterSpacing, shape.lineHeight, shape.wrap, shape.strokeWidth,
  ]);
  useFitOnChange(sizeFields, "content", latest, nodeRef);
  useFitOnChange(JSON.stringify([shape.width, shape.height]), "bounds", latest, nodeRef);
}
