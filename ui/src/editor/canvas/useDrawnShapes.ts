// The records the canvas draws. They follow the document at once, except
// when a change of a large design moves shapes: then the moved nodes are put
// in place at once, and React takes the moved records over a slice per task
// once the pictures are at rest, so frames keep coming; its commits find the
// nodes where the records say, and change nothing on screen (a shape whose
// node stands at its record's place is not rendered again). Records the
// change made otherwise are drawn at once, React passing by the moved ones.
import type Konva from "konva";
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type RefObject } from "react";
import type { Shape } from "../model/shape";
import { designStore } from "../store/designStore";
import { catchUpSlice, movesAmong } from "./quietMoves";
import { placeNodesDrawnAfterPlacing, placeNodesQuietly } from "./shapeNodes";
import { sliceWithin } from "./shapeMounting";
import { drawAnewWithoutRest, holdCanvasDrawn, PICTURES_FROM, whenPicturesAtRest } from "./shapePictures";

/**
 * How many moved records React takes over in its first task; later tasks
 * take as many as fit in CATCH_UP_TASK_MS at the pace of the last. The first
 * stays below MOUNT_AT_ONCE, so that the records of an open that only moved
 * shapes are taken as an edit's, not mounted again in slices.
 */
export const CATCH_UP_SLICE = 800;
/** How long React may spend on one task of taking moved records over, in ms. */
export const CATCH_UP_TASK_MS = 60;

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
  // What calls off the wait for the pictures at rest before the next task.
  const waiting = useRef<(() => void) | null>(null);
  // How many records the next task of a catch-up takes, and whether its last task handed records to React.
  const slice = useRef(CATCH_UP_SLICE);
  const handedSlice = useRef(false);
  const release = useRef<(() => void) | null>(null);
  const stopCatchingUp = () => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
    waiting.current?.();
    waiting.current = null;
    release.current?.();
    release.current = null;
    slice.current = CATCH_UP_SLICE;
    handedSlice.current = false;
  };

  const drawNow = useCallback((shapes: readonly Shape[]) => {
    stopCatchingUp();
    if (handed.current === shapes) return;
    handed.current = shapes;
    setView((last) => ({ shapes, drawnVersion: last.drawnVersion + 1 }));
  }, []);

  useEffect(() => {
    drawNow(designStore.getState().shapes);
    // The next task, once the pictures are at rest: React's work changes nothing on screen, and waits for
    // the frames of a motion and for the pictures drawn anew after it.
    const schedule = (layer: Konva.Layer) => {
      if (timer.current !== null || waiting.current !== null) return;
      const cancel = whenPicturesAtRest(layer, () => {
        waiting.current = null;
        timer.current = setTimeout(step, 0);
      });
      if (timer.current === null) waiting.current = cancel;
    };
    const step = () => {
      timer.current = null;
      const target = designStore.getState().shapes;
      const shapes = catchUpSlice(handed.current, target, slice.current);
      handed.current = shapes;
      handedSlice.current = true;
      setView((last) => ({ shapes, drawnVersion: last.drawnVersion }));
      const layer = layerRef.current;
      if (shapes === target) stopCatchingUp();
      else if (layer) schedule(layer);
      else timer.current = setTimeout(step, 0);
    };
    const unsubscribe = designStore.subscribe((state, before) => {
      if (state.shapes === before.shapes) return;
      const layer = layerRef.current;
      const change = layer && state.shapes.length >= PICTURES_FROM ? movesAmong(before.shapes, state.shapes) : null;
      if (!layer || !change) {
        drawNow(state.shapes);
        return;
      }
      placeNodesQuietly(layer, change.moves);
      // An open has no sequel to wait for, unlike a key held or a drag.
      if (change.moves.length > 0 && state.loadCount !== before.loadCount) drawAnewWithoutRest(layer);
      // Records changed otherwise are drawn at once; React passes by the moved ones, their nodes placed.
      if (change.changed > 0) {
        drawNow(state.shapes);
        return;
      }
      release.current ??= holdCanvasDrawn();
      schedule(layer);
    });
    return () => {
      unsubscribe();
      stopCatchingUp();
    };
  }, [layerRef, drawNow]);

  // The time React took to render and commit the last slice, from this render on, sizes the next one: the
  // effect runs at every commit, and acts on the one that follows a slice handed over.
  const renderStart = performance.now();
  useLayoutEffect(() => {
    if (!handedSlice.current) return;
    slice.current = sliceWithin(slice.current, performance.now() - renderStart, CATCH_UP_TASK_MS, CATCH_UP_SLICE);
    handedSlice.current = false;
  });

  // Every commit: the shapes drawn after the canvas placed their nodes stand where their records say.
  useLayoutEffect(() => {
    const layer = layerRef.current;
    if (layer) placeNodesDrawnAfterPlacing(layer);
  });

  const catchUp = useCallback(() => {
    const shapes = designStore.getState().shapes;
    drawNow(shapes);
    return shapes;
  }, [drawNow]);
  return { shapes: view.shapes, drawnVersion: view.drawnVersion, catchUp };
}
