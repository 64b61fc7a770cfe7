// Keeps a text shape's box fitted to its text: at the first render (tightly
// when the text was marked as new), when a field that changes the text's
// size changes (tightly), and when the box changes (growing only). Fits are
// not undo steps.
import type Konva from "konva";
import { useEffect, useRef, type RefObject } from "react";
import { shapeText } from "../../model/shapeText";
import type { DrawnShape } from "../shapeNode";
import { takeAutoFitMark } from "./autoFitMarks";
import { fitInNextFrame } from "./fitBatch";
import { ensureFontLoaded } from "./fontLoading";
import type { FitMode } from "./textBox";

/** Fits the box once the font is in and a frame has passed; the returned function cancels it. */
function scheduleFit(shape: DrawnShape, nodeRef: RefObject<Konva.Text | null>, mode: FitMode): () => void {
  let cancelled = false;
  let cancelFit = () => {};
  void ensureFontLoaded(shape).then(() => {
    if (!cancelled) cancelFit = fitInNextFrame(shape.id, mode, () => nodeRef.current);
  });
  return () => {
    cancelled = true;
    cancelFit();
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
