// After shapes are added, deleted, pasted, reordered or loaded, every text
// box is fitted again (growing only) once the fonts are in: one update for
// all of them, not an undo step.
import Konva from "konva";
import { useEffect, useRef, type RefObject } from "react";
import { kindTrait } from "../model/kinds";
import type { Shape } from "../model/shape";
import { drawnShape } from "../shapes/drawnShape";
import { ensureFontLoaded } from "../shapes/text/fontLoading";
import { fitTextBox } from "../shapes/text/textBox";
import { refreshTextLayout } from "../shapes/text/fitBatch";
import { designStore, useDesignStore } from "../store/designStore";
import type { ShapeChange } from "../store/shapeEdits";

const isText = (shape: Shape) => kindTrait(shape.type, "refitsBox") === true;

function refitAllTexts(layer: Konva.Layer | null) {
  layer?.find<Konva.Text>("Text").forEach(refreshTextLayout);
  const store = designStore.getState();
  const changes: ShapeChange[] = [];
  for (const shape of store.shapes.filter(isText)) {
    const box = fitTextBox(shape, "bounds");
    if (box) changes.push({ id: shape.id, props: { ...box } });
  }
  if (changes.length > 0) store.updateShapes(changes, false);
}

export function useTextRefit(layerRef: RefObject<Konva.Layer | null>): void {
  const shapes = useDesignStore((state) => state.shapes);
  const handled = useRef<string | null>(null);
  const cancelPending = useRef<() => void>(() => {});

  useEffect(() => () => cancelPending.current(), []);

  useEffect(() => {
    const ids = JSON.stringify(shapes.map((shape) => shape.id));
    if (ids === handled.current) return;
    const texts = shapes.filter(isText);
    // Without texts the list is not remembered, so the next change is looked at again.
    if (texts.length === 0) return;
    handled.current = ids;
    cancelPending.current();
    let cancelled = false;
    let frame = 0;
    cancelPending.current = () => {
      cancelled = true;
      cancelAnimationFrame(frame);
    };
    void Promise.all(texts.map((shape) => ensureFontLoaded(drawnShape(shape)))).then(() => {
      if (cancelled) return;
      frame = requestAnimationFrame(() => {
        if (!cancelled) refitAllTexts(layerRef.current);
      });
    });
  }, [shapes, layerRef]);
}
