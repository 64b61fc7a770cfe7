// The document's shapes as far as the canvas has mounted them as nodes: an
// open of thousands of new shapes is mounted a slice per frame (see
// shapeMounting), and a picture of the label has every shape mounted first.
import type Konva from "konva";
import { useEffect, useLayoutEffect, useRef, useState, type RefObject } from "react";
import { flushSync } from "react-dom";
import type { Shape } from "../../model/shape";
import { designStore } from "../../store/designStore";
import type { PlacedRecords } from "./placedRecords";
import {
  grownView,
  mountedCount,
  mountedRecords,
  type MountedShapes,
  mountsThisFrame,
  nextView,
  PAINT_AFTER_MOUNT_FROM,
  setMountEveryShape,
} from "./shapeMounting";
import { holdCanvasDrawn, holdNewPictures, whenPicturesAtRest } from "./picturesAtRest";
import { holdHitGraph } from "./lazyHitGraph";

// The document's shapes as far as the canvas has mounted them; the rest follow a slice per frame.
// `catchUp` has the latest records drawn and returns them.
export function useMountedShapes(
  layerRef: RefObject<Konva.Layer | null>,
  shapes: readonly Shape[],
  loadCount: number,
  catchUp: () => readonly Shape[],
  placed: Pick<PlacedRecords, "drawsAsBefore">,
): readonly Shape[] {
  const [view, setView] = useState<MountedShapes>(() => {
    const count = mountedCount(shapes, new Set());
    return { shapes, count, slice: count, earlier: null, loadCount };
  });
  let current = view;
  if (view.shapes !== shapes) {
    current = nextView(view, shapes, loadCount, placed);
    setView(current);
  }
  const { count } = current;
  // When the render of the last slice began, and how long it took to its commit.
  const renderStart = useRef({ count: -1, at: 0 });
  const spent = useRef(0);
  if (renderStart.current.count !== count) renderStart.current = { count, at: performance.now() };
  useLayoutEffect(() => {
    spent.current = performance.now() - renderStart.current.at;
  }, [count]);
  const shown = useRef(current);
  shown.current = current;

  // An edit that leaves the count as it is (the texts of the last slice fitted) does not put the next slice off.
  const total = shapes.length;
  const showsEarlier = current.earlier !== null;
  useEffect(() => {
    if (count >= total) return;
    // Shapes drawn as they were before an open: the canvas is not drawn as it stands until their slices came.
    const release = showsEarlier ? holdCanvasDrawn(layerRef.current) : () => undefined;
    // The view as it is then, whatever edit came meanwhile. The slice is rendered and committed in the frame
    // itself; the layer shows it with the next frame's draw, and the slice after it comes a frame later.
    let leftLast = false;
    const grow = (began: number) => {
      const used = performance.now() - began;
      if (!mountsThisFrame(used, leftLast)) {
        leftLast = true;
        frame = requestAnimationFrame(grow);
        return;
      }
      const gone = leftLast ? used : 0;
      flushSync(() => setView((last) => (last.count < last.shapes.length ? grownView(last, spent.current, gone) : last)));
    };
    let frame = requestAnimationFrame(grow);
    return () => {
      cancelAnimationFrame(frame);
      release();
    };
  }, [layerRef, total, count, showsEarlier]);

  // New shapes mounting: the hit graph waits for the last slice, and for the pictures of them all painted.
  // Many new shapes on top of shapes drawn (a paste) are painted once they are all there; a design mounted
  // from none (an open) shows as it comes.
  const spreading = count < total && !showsEarlier;
  useEffect(() => {
    const layer = layerRef.current;
    if (!spreading || !layer) return undefined;
    const { count: below, shapes: all } = shown.current;
    const paintsAfter = below > 0 && all.length - below >= PAINT_AFTER_MOUNT_FROM;
    const releasePictures = paintsAfter ? holdNewPictures(layer) : () => undefined;
    const releaseHitGraph = holdHitGraph(layer);
    return () => {
      releasePictures();
      whenPicturesAtRest(layer, releaseHitGraph);
    };
  }, [layerRef, spreading]);

  // A picture of the label is drawn from the nodes: it mounts every shape first.
  useEffect(
    () =>
      setMountEveryShape(() => {
        const { shapes: all, loadCount: loads } = designStore.getState();
        if (shown.current.shapes === all && shown.current.count >= all.length) return false;
        flushSync(() => {
          catchUp();
          setView({ shapes: all, count: all.length, slice: all.length, earlier: null, loadCount: loads });
        });
        return true;
      }),
    [catchUp],
  );

  return mountedRecords(current);
}
