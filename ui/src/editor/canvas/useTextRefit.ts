// After shapes are added, deleted, pasted, reordered or loaded, every text
// box is fitted again (growing only) once the fonts are in: one update for
// all of them, not an undo step. A text node laid out under the font faces as
// they are now, and a record fitted again at an earlier refit while they
// were, come out as they did: only the others are, so a paste of thousands of
// shapes neither lays out and redraws every text of the design nor the
// copies just drawn.
import Konva from "konva";
import { useEffect, type RefObject } from "react";
import { kindTrait } from "../model/kinds";
import type { Shape } from "../model/shape";
import { drawnShape } from "../shapes/drawnShape";
import { ensureFontLoaded, fontFacesState } from "../shapes/text/fontLoading";
import { fitTextBox } from "../shapes/text/textBox";
import { isLaidOutUnder, refreshTextLayout } from "../shapes/text/fitBatch";
import { designStore } from "../store/designStore";
import type { ShapeChange } from "../store/shapeEdits";

const isText = (shape: Shape) => kindTrait(shape.type, "refitsBox") === true;

// The records fitted since the font faces were last as `fonts` says.
interface Refitted {
  fonts: string;
  records: WeakSet<Shape>;
}

function refitAllTexts(layer: Konva.Layer | null, last: Refitted | null): Refitted {
  const fonts = fontFacesState();
  const done = last?.fonts === fonts ? last : { fonts, records: new WeakSet<Shape>() };
  for (const node of layer?.find<Konva.Text>("Text") ?? []) {
    if (!isLaidOutUnder(node, fonts)) refreshTextLayout(node);
  }
  const store = designStore.getState();
  const changes: ShapeChange[] = [];
  for (const shape of store.shapes) {
    if (!isText(shape) || done.records.has(shape)) continue;
    done.records.add(shape);
    const box = fitTextBox(shape, "bounds");
    if (box) changes.push({ id: shape.id, props: { ...box } });
  }
  if (changes.length > 0) store.updateShapes(changes, false);
  return done;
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
    let refitted: Refitted | null = null;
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
          if (!cancelled) refitted = refitAllTexts(layerRef.current, refitted);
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
