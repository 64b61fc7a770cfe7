// Keeps a text shape's box fitted to its text: at the first render (tightly
// when the text was marked as new), when a field that changes the text's
// size changes (tightly), and when the box changes (growing only). Fits are
// not undo steps.
import type Konva from "konva";
import { useEffect, useLayoutEffect, useRef, type RefObject } from "react";
import { shapeText } from "../../model/shapeText";
import type { DrawnShape } from "../shapeNode";
import { takeAutoFitMark } from "./autoFitMarks";
import { fitInNextFrame, noteLaidOut } from "./fitBatch";
import { ensureFontLoaded, fontFacesState } from "./fontLoading";
import type { FitMode } from "./textBox";

/**
 * Fits the box once the font is in and a frame has passed, `laidOutAt` being the font faces' state at the
 * render that laid the node out; the returned function cancels it.
 */
function scheduleFit(shape: DrawnShape, nodeRef: RefObject<Konva.Text | null>, mode: FitMode, laidOutAt: string): () => void {
  let cancelled = false;
  let cancelFit = () => {};
  void ensureFontLoaded(shape).then(() => {
    if (!cancelled) cancelFit = fitInNextFrame(shape.id, mode, () => nodeRef.current, laidOutAt);
  });
  return () => {
    cancelled = true;
    cancelFit();
  };
}

// What a fit is scheduled from: the latest record, and the font faces' state at the render that drew it
// (taken before its node is laid out, so that no font face loaded between the two unseen).
interface Rendered {
  shape: DrawnShape;
  fonts: string;
}

// Runs a fit whenever the key differs from the one last seen; the first key only sets the mark.
function useFitOnChange(key: string, mode: FitMode, latest: RefObject<Rendered>, nodeRef: RefObject<Konva.Text | null>) {
  const seen = useRef(key);
  useEffect(() => {
    if (seen.current === key) return;
    seen.current = key;
    return scheduleFit(latest.current.shape, nodeRef, mode, latest.current.fonts);
  }, [key, mode, latest, nodeRef]);
}

export function useTextBoxFit(shape: DrawnShape, nodeRef: RefObject<Konva.Text | null>): void {
  const fonts = fontFacesState();
  const latest = useRef<Rendered>({ shape, fonts });
  latest.current = { shape, fonts };

  // The node was laid out when it was made, no earlier than this render; later layouts find fonts as fresh.
  useLayoutEffect(() => {
    if (nodeRef.current) noteLaidOut(nodeRef.current, latest.current.fonts);
  }, [nodeRef]);

  useEffect(() => {
    const { shape: first, fonts: firstFonts } = latest.current;
    return scheduleFit(first, nodeRef, takeAutoFitMark(first.id) ? "content" : "bounds", firstFonts);
  }, [nodeRef]);

  const sizeFields = JSON.stringify([
    shapeText(shape), shape.textTransform, shape.fontSize, shape.fontFamily, shape.bold, shape.italic,
    shape.letterSpacing, shape.lineHeight, shape.wrap, shape.strokeWidth,
  ]);
  useFitOnChange(sizeFields, "content", latest, nodeRef);
  useFitOnChange(JSON.stringify([shape.width, shape.height]), "bounds", latest, nodeRef);
}
