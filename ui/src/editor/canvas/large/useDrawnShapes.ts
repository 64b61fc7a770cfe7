// The records the canvas draws. They follow the document at once, except
// when a change of a large design moves shapes: then the moved nodes are put
// in place at once, and React takes the moved records over once the
// pictures are at rest, so frames keep coming; it finds the nodes where the
// records say, changes nothing on screen and renders none of those shapes
// again. Records the change made otherwise are drawn at once, React passing
// by the moved ones.
import type Konva from "konva";
import { useCallback, useEffect, useRef, useState, type RefObject } from "react";
import type { Shape } from "../../model/shape";
import { designStore } from "../../store/designStore";
import { newPlacedRecords, type PlacedRecords } from "./placedRecords";
import { movesAmong } from "./quietMoves";
import { placeNodesQuietly } from "./shapeNodes";
import { drawAnewWithoutRest, holdCanvasDrawn, whenPicturesAtRest } from "./picturesAtRest";
import { PICTURES_FROM } from "./shapePictures";

export interface DrawnShapes {
  /** The records to draw. */
  shapes: readonly Shape[];
  /** Changes whenever records reached the nodes through React (not for records whose nodes were placed already). */
  drawnVersion: number;
  /** Has the records drawn as the document holds them now (inside a flushSync); returns them. */
  catchUp: () => readonly Shape[];
  /** The shapes whose nodes the canvas put in place before React drew their records. */
  placed: PlacedRecords;
}

export function useDrawnShapes(layerRef: RefObject<Konva.Layer | null>): DrawnShapes {
  const [view, setView] = useState<{ shapes: readonly Shape[]; drawnVersion: number }>(() => ({
    shapes: designStore.getState().shapes,
    drawnVersion: 0,
  }));
  const [placed] = useState(newPlacedRecords);
  // The records last handed to React, rendered or not yet.
  const handed = useRef<readonly Shape[]>(view.shapes);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  // What calls off the wait for the pictures at rest before React takes the records over.
  const waiting = useRef<(() => void) | null>(null);
  const release = useRef<(() => void) | null>(null);
  const stopCatchingUp = () => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
    waiting.current?.();
    waiting.current = null;
    release.current?.();
    release.current = null;
  };

  const drawNow = useCallback((shapes: readonly Shape[]) => {
    stopCatchingUp();
    if (handed.current === shapes) return;
    handed.current = shapes;
    placed.noteHanded();
    setView((last) => ({ shapes, drawnVersion: last.drawnVersion + 1 }));
  }, [placed]);

  useEffect(() => {
    drawNow(designStore.getState().shapes);
    // Once the pictures are at rest, React takes the records over in one task: its work changes nothing on
    // screen, and waits for the frames of a motion and for the pictures drawn anew after it. It passes by
    // every moved shape, whose node stands where its record says: the records it holds meanwhile are those
    // it drew, which a node placed for a later one leaves as they are.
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
      const shapes = designStore.getState().shapes;
      handed.current = shapes;
      placed.noteHanded();
      setView((last) => ({ shapes, drawnVersion: last.drawnVersion }));
      stopCatchingUp();
    };
    const unsubscribe = designStore.subscribe((state, before) => {
      if (state.shapes === before.shapes) return;
      const layer = layerRef.current;
      const change = layer && state.shapes.length >= PICTURES_FROM ? movesAmong(before.shapes, state.shapes) : null;
      if (!layer || !change) {
        drawNow(state.shapes);
        return;
      }
      placeNodesQuietly(layer, change.moves, placed);
      // An open has no sequel to wait for, unlike a key held or a drag.
      if (change.moves.length > 0 && state.loadCount !== before.loadCount) drawAnewWithoutRest(layer);
      // Records changed otherwise are drawn at once; React passes by the moved ones, their nodes placed.
      if (change.changed > 0) {
        drawNow(state.shapes);
        return;
      }
      release.current ??= holdCanvasDrawn(layer);
      schedule(layer);
    });
    return () => {
      unsubscribe();
      stopCatchingUp();
    };
  }, [layerRef, drawNow, placed]);

  const catchUp = useCallback(() => {
    const shapes = designStore.getState().shapes;
    drawNow(shapes);
    return shapes;
  }, [drawNow]);
  return { shapes: view.shapes, drawnVersion: view.drawnVersion, catchUp, placed };
}
