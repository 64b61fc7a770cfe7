// The records the canvas draws. They follow the document at once, except
// when a change of a large design only moves shapes: then the moved nodes
// are put in place at once, and React takes the moved records over a slice
// per task, so frames keep coming; its commits find the nodes where the
// records say, and change nothing on screen.
import type Konva from "konva";
import { useCallback, useEffect, useRef, useState, type RefObject } from "react";
import type { Shape } from "../model/shape";
import { designStore } from "../store/designStore";
import { catchUpSlice, movesOnly } from "./quietMoves";
import { placeNodesQuietly } from "./shapeNodes";
import { holdCanvasDrawn, PICTURES_FROM } from "./shapePictures";

/** How many moved records React takes over in one task. */
export const CATCH_UP_SLICE = 800;

export interface DrawnShapes {
  /** The records to draw. */
  shapes: readonly Shape[];
  /** Changes whenever records reached the nodes through React (not for records whose nodes were placed already). */
  drawnVersion: number;
  /** Has the records drawn as the document holds them now (inside a flushSync); returns them. */
  catchUp: () => readonly Shape[];
}

export function useDrawnShapes(layerRef: RefObject<Konva.Layer | null>): DrawnShapes {
  const [view, setView] = useState<{ shapes: readonly Shape[]; drawnVersion: number }>(() => ({
    shapes: designStore.getState().shapes,
    drawnVersion: 0,
  }));
  // The records last handed to React, rendered or not yet.
  const handed = useRef<readonly Shape[]>(view.shapes);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const release = useRef<(() => void) | null>(null);
  const stopCatchingUp = () => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
    release.current?.();
    release.current = null;
  };

  const drawNow = useCallback((shapes: readonly Shape[]) => {
    stopCatchingUp();
    if (handed.current === shapes) return;
    handed.current = shapes;
    setView((last) => ({ shapes, drawnVersion: last.drawnVersion + 1 }));
  }, []);

  useEffect(() => {
    drawNow(designStore.getState().shapes);
    const step = () => {
      timer.current = null;
      const target = designStore.getState().shapes;
      const shapes = catchUpSlice(handed.current, target, CATCH_UP_SLICE);
      handed.current = shapes;
      setView((last) => ({ shapes, drawnVersion: last.drawnVersion }));
      if (shapes !== target) timer.current = setTimeout(step, 0);
      else stopCatchingUp();
    };
    const unsubscribe = designStore.subscribe((state, before) => {
      if (state.shapes === before.shapes) return;
      const layer = layerRef.current;
      const moves = layer && state.shapes.length >= PICTURES_FROM ? movesOnly(before.shapes, state.shapes) : null;
      if (!layer || !moves) {
        drawNow(state.shapes);
        return;
      }
      placeNodesQuietly(layer, moves);
      release.current ??= holdCanvasDrawn();
      timer.current ??= setTimeout(step, 0);
    });
    return () => {
      unsubscribe();
      stopCatchingUp();
    };
  }, [layerRef, drawNow]);

  const catchUp = useCallback(() => {
    const shapes = designStore.getState().shapes;
    drawNow(shapes);
    return shapes;
  }, [drawNow]);
  return { shapes: view.shapes, drawnVersion: view.drawnVersion, catchUp };
}
