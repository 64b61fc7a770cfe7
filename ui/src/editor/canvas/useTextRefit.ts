// After shapes are added, deleted, pasted, reordered or loaded, every text
// box is fitted again (growing only) once the fonts are in: one update for
// all of them, not an undo step.
import Konva from "konva";
import { useEffect, type RefObject } from "react";
import { kindTrait } from "../model/kinds";
import type { Shape } from "../model/shape";
import { drawnShape } from "../shapes/drawnShape";
import { ensureFontLoaded } from "../shapes/text/fontLoading";
import { fitTextBox } from "../shapes/text/textBox";
import { refreshTextLayout } from "../shapes/text/fitBatch";
import { designStore } from "../store/designStore";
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

// Whether two lists hold the same shapes in the same order.
function sameIds(a: readonly Shape[], b: readonly Shape[]): boolean {
  return a.length === b.length && a.every((shape, i) => shape.id === b[i].id);
}

// The store is heard directly, not through a React selector: a render of the canvas at every change of a
// record (thousands of them at a move of a large design) would be all this hook's cost.
export function useTextRefit(layerRef: RefObject<Konva.Layer | null>): void {
  useEffect(() => {
    let handled: readonly Shape[] | null = null;
    let cancelPending = () => {};
    const look = (shapes: readonly Shape[]) => {
      if (handled !== null && sameIds(shapes, handled)) return;
      const texts = shapes.filter(isText);
      // Without texts the list is not remembered, so the next change is looked at again.
      if (texts.length === 0) return;
      handled = shapes;
      cancelPending();
      let cancelled = false;
      let frame = 0;
      cancelPending = () => {
        cancelled = true;
        cancelAnimationFrame(frame);
      };
      void Promise.all(texts.map((shape) => ensureFontLoaded(drawnShape(shape)))).then(() => {
        if (cancelled) return;
        frame = requestAnimationFrame(() => {
          if (!cancelled) refitAllTexts(layerRef.current);
        });
      });
    };
    look(designStore.getState().shapes);
    const unsubscribe = designStore.subscribe((state, before) => {
      if (state.shapes !== before.shapes) look(state.shapes);
    });
    return () => {
      unsubscribe();
      cancelPending();
    };
  }, [layerRef]);
}
