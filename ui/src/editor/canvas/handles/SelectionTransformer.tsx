// The resize and rotation handles around the selected shapes. A transform
// folds the nodes' scale into the records' sizes and writes them live; the
// writes of one gesture merge into one undo step. The handles also place
// the context button beside the selection, at every draw of the layer.
import type Konva from "konva";
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { Transformer } from "react-konva";
import { designStore, useDesignStore } from "../../store/designStore";
import { uiStore } from "../../store/uiStore";
import { coalesceFrameUpdates, listenOnLayerNotNodes, refreshFrame } from "./frameUpdates";
import { isRenderingLabelPicture } from "../output/labelPicture";
import { mountsThisFrame } from "../large/shapeMounting";
import { frameFromKeptBoxes, NodeBoxes } from "./frameBoxes";
import { selectedNodes } from "./selectedNodes";
import { onTransformSteps } from "./transformSteps";
import { MIN_BOX_SIZE } from "../../model/fieldRule";
import type { Shape } from "../../model/shape";
import { acceptFrame, contextButtonPlace, handleSettings, heldHandle, nextStacking, selectionFacts, transformChanges, type Frame, type Point, type Stacking } from "./transformFrame";

const ROTATION_SNAPS = [0, 45, 90, 135, 180, 225, 270, 315];
const HANDLE_BLUE = "#0096ff";
/** How long a frame may spend working out the boxes of thousands of nodes the handles are about to take. */
const BOXES_FRAME_MS = 20;
// A hair over the smallest frame, so the frame's rounding never lands just below it.
const MIN_FRAME_MARGIN = 1 + 1e-9;

// Shows the context button beside the handles, or hides it when nothing is attached.
function placeContextButton(transformer: Konva.Transformer) {
  if (transformer.nodes().length === 0) {
    uiStore.getState().hideContextButton();
    return;
  }
  uiStore.getState().showContextButton(contextButtonPlace(transformer.getClientRect()));
}

// Writes the transformed nodes back to their records, their scale folded into the sizes.
function writeBack(transformer: Konva.Transformer, final: boolean) {
  const nodes = transformer.nodes();
  // A multi-selection being turned is written once, at the end.
  if (!final && nodes.length > 1 && transformer.rotation() !== 0) return;
  const transformed = nodes.map((node) => {
    const state = { id: node.id(), x: node.x(), y: node.y(), scaleX: node.scaleX(), scaleY: node.scaleY(), rotation: node.rotation() };
    node.scale({ x: 1, y: 1 });
    return state;
  });
  const changes = transformChanges(transformed, designStore.getState().shapes);
  if (changes.length > 0) designStore.getState().updateShapes(changes);
}

interface SelectionTransformerProps {
  /** The records the canvas's shape nodes were drawn from in the same commit. */
  drawn: readonly Shape[];
}

export function SelectionTransformer({ drawn }: SelectionTransformerProps) {
  const ref = useRef<Konva.Transformer>(null);
  const shapes = useDesignStore((state) => state.shapes);
  const selectedIds = useDesignStore((state) => state.selectedShapes);
  const zoom = useDesignStore((state) => state.canvasScale);
  const facts = useMemo(() => selectionFacts(shapes, selectedIds), [shapes, selectedIds]);
  const stacking = useRef<Stacking | null>(null);
  stacking.current = nextStacking(stacking.current, shapes);
  const signature = stacking.current.version;
  // Bumped when a selected shape that had no node at the last attaching has one now.
  const [attachRound, setAttachRound] = useState(0);
  // While thousands of new shapes mount a slice per frame (a paste of them selected), the handles take
  // their nodes once, in a frame after the last slice came that the layer's draw left free, not at every
  // slice nor in the last one. The frame's boxes of those nodes are worked out before, a frame's share at a
  // time (BOXES_FRAME_MS), their nodes looked up in a frame of its own: all in one frame, they held the window.
  const allDrawn = drawn.length >= shapes.length;
  const [framesAll, setFramesAll] = useState(allDrawn);
  const [boxes] = useState(() => new NodeBoxes());
  const selection = useRef(selectedIds);
  selection.current = selectedIds;
  useEffect(() => {
    if (!allDrawn) {
      setFramesAll(false);
      return undefined;
    }
    let leftLast = false;
    let framed: Konva.Node[] | null = null;
    let boxed = 0;
    const take = (began: number) => {
      leftLast = !leftLast && !mountsThisFrame(performance.now() - began, false);
      const transformer = ref.current;
      const layer = transformer?.getLayer();
      if (!leftLast && transformer && layer && (framed === null || boxed < framed.length)) {
        if (framed === null) {
          framed = selectedNodes(layer, selection.current).nodes;
        } else {
          const deadline = performance.now() + BOXES_FRAME_MS;
          const skipStroke = transformer.ignoreStroke();
          while (boxed < framed.length && performance.now() < deadline) boxes.boxOf(framed[boxed++], skipStroke);
        }
        frame = requestAnimationFrame(take);
        return;
      }
      if (leftLast) frame = requestAnimationFrame(take);
      else setFramesAll(true);
    };
    let frame = requestAnimationFrame(take);
    return () => cancelAnimationFrame(frame);
  }, [allDrawn, boxes]);
  const frameRule = useRef({ zoom, allLines: facts.allLines });
  frameRule.current = { zoom, allLines: facts.allLines };

  // Before the first attaching, so that attaching thousands of nodes puts no listener on them, and no change
  // of them recomputes the frame thousands of times.
  useEffect(() => {
    const transformer = ref.current;
    const layer = transformer?.getLayer();
    if (!transformer || !layer) return;
    const undoFrames = coalesceFrameUpdates(transformer);
    const undoListening = listenOnLayerNotNodes(transformer, layer);
    const undoBoxes = frameFromKeptBoxes(transformer, boxes);
    return () => {
      undoBoxes();
      undoListening();
      undoFrames();
    };
  }, [boxes]);

  // The commit that drew changed records on the nodes is the one that hands them here (the store's own
  // notice may reach this component a commit earlier): the frame follows them.
  useLayoutEffect(() => {
    const transformer = ref.current;
    if (transformer && transformer.nodes().length > 0) refreshFrame(transformer);
  }, [drawn]);

  // Attaching: the nodes of the selected shapes, in selection order.
  useEffect(() => {
    const transformer = ref.current;
    const layer = transformer?.getLayer();
    if (!transformer || !layer) return;
    // While shapes mount, the selection's nodes are looked for once they are all there.
    const { nodes, missing } = framesAll ? selectedNodes(layer, selectedIds) : { nodes: [], missing: [...selectedIds] };
    transformer.nodes(nodes);
    if (nodes.length > 0) transformer.forceUpdate();
    placeContextButton(transformer);

    const onDraw = () => {
      // A picture draws the stage at scale 1 with the handles hidden: not a state to show.
      if (isRenderingLabelPicture()) return;
      placeContextButton(transformer);
      if (missing.length === 0 || !framesAll) return;
      if (selectedNodes(layer, missing).missing.length < missing.length) setAttachRound((round) => round + 1);
    };
    const onTransform = () => {
      writeBack(transformer, false);
      placeContextButton(transformer);
    };
    const onTransformEnd = () => {
      writeBack(transformer, true);
      placeContextButton(transformer);
    };
    // A drag moves the frame, and every move draws the layer again, which
    // places the button: once per drawn frame, not once per pointer move.
    layer.on("draw.handles", onDraw);
    const undoSteps = onTransformSteps(transformer, onTransform);
    transformer.on("transformend.handles", onTransformEnd);
    return () => {
      layer.off("draw.handles");
      undoSteps();
      transformer.off("transformend.handles");
    };
  }, [selectedIds, signature, attachRound, framesAll]);

  // Hide the button when the handles go away with the canvas.
  useEffect(() => () => uiStore.getState().hideContextButton(), []);

  const boundBoxFunc = useCallback(
    (oldBox: Frame, newBox: Frame) => acceptFrame(oldBox, newBox, frameRule.current.zoom, frameRule.current.allLines),
    [],
  );

  // Konva swaps the dragged handle for the opposite one as soon as a side
  // turns negative, before the frame is checked: the handle itself must
  // stop short of the opposite side.
  const anchorDragBoundFunc = useCallback((_old: Point, next: Point, event: MouseEvent) => {
    const transformer = ref.current;
    const anchor = transformer?.getActiveAnchor();
    if (!transformer || !anchor || frameRule.current.allLines) return next;
    const toFrame = transformer.getTransform().copy();
    const held = heldHandle(anchor, toFrame.copy().invert().point(next), transformer.size(), {
      minSide: MIN_BOX_SIZE * frameRule.current.zoom * MIN_FRAME_MARGIN,
      keepRatio: !event?.shiftKey,
      centred: event?.altKey === true,
    });
    return toFrame.point(held);
  }, []);

  return (
    <Transformer
      ref={ref}
      {...handleSettings(facts)}
      anchorFill="#ffffff"
      anchorStroke={HANDLE_BLUE}
      anchorStrokeWidth={1}
      anchorCornerRadius={5}
      borderStroke={HANDLE_BLUE}
      borderStrokeWidth={1}
      rotateAnchorOffset={25}
      rotateAnchorCursor="grab"
      rotationSnaps={ROTATION_SNAPS}
      keepRatio
      shiftBehavior="inverted"
      centeredScaling={false}
      boundBoxFunc={boundBoxFunc}
      anchorDragBoundFunc={anchorDragBoundFunc}
    />
  );
}
