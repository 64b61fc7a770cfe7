// The records the canvas draws. They follow the document at once, except
// when a change of a large design only moves shapes: then the moved nodes
// are put in place at once, and React redraws the records in a transition,
// in slices that keep frames coming (its commit then finds the nodes where
// the records say).
import type Konva from "konva";
import { startTransition, useCallback, useEffect, useState, type RefObject } from "react";
import type { Shape } from "../model/shape";
import { designStore } from "../store/designStore";
import { movesOnly } from "./quietMoves";
import { placeNodesQuietly } from "./shapeNodes";
import { PICTURES_FROM } from "./shapePictures";

/** The records to draw, and what has them drawn as the document holds them now (inside a flushSync). */
export function useDrawnShapes(layerRef: RefObject<Konva.Layer | null>): [readonly Shape[], () => readonly Shape[]] {
  const [drawn, setDrawn] = useState<readonly Shape[]>(() => designStore.getState().shapes);

  useEffect(() => {
    setDrawn(designStore.getState().shapes);
    return designStore.subscribe((state, before) => {
      if (state.shapes === before.shapes) return;
      const layer = layerRef.current;
      const moves = layer && state.shapes.length >= PICTURES_FROM ? movesOnly(before.shapes, state.shapes) : null;
      if (!layer || !moves) {
        setDrawn(state.shapes);
        return;
      }
      placeNodesQuietly(layer, moves);
      startTransition(() => setDrawn(state.shapes));
    });
  }, [layerRef]);

  const catchUp = useCallback(() => {
    const shapes = designStore.getState().shapes;
    setDrawn(shapes);
    return shapes;
  }, []);
  return [drawn, catchUp];
}
