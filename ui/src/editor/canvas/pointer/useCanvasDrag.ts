// Wires the drag logic to the stage's drag events: every node's drag start,
// move and end bubbles up to the stage. The handles' own drags are left to
// them. Guides are shown at most once per animation frame.
import type Konva from "konva";
import type { KonvaEventObject } from "konva/lib/Node";
import { useCallback, useEffect, useRef, type RefObject } from "react";
import { getLabelMargin } from "../../model/labelMetrics";
import { designStore } from "../../store/designStore";
import {
  beginDrag,
  dragStartVerdict,
  dragStep,
  endDrag,
  idleDragSession,
  notePress,
  type DragDocument,
  type DragNodes,
  type DragSession,
} from "./dragSession";
import type { Point } from "../geometry";
import { pressTarget } from "./pressTarget";
import { followRigidDrag } from "../handles/frameUpdates";
import { layerDragNodes, shapeNodesById } from "../large/shapeNodes";
import { NO_GUIDES, showGuides } from "./guideStore";
import { shapesById } from "../../model/shapeLookup";

type NodeDragEvent = KonvaEventObject<DragEvent>;

// Lets the handles follow a drag of the selection without framing every node
// at each move, when every selected shape moves (none is locked); returns what
// ends it, or null.
function followSelection(layer: Konva.Layer, doc: DragDocument, leadId: string | null): (() => void) | null {
  const transformer = layer.findOne<Konva.Transformer>("Transformer");
  const lead = leadId === null ? undefined : shapeNodesById(layer).get(leadId);
  if (!transformer || !lead) return null;
  const records = shapesById(doc.shapes);
  if (doc.selectedShapes.some((id) => records.get(id)?.locked === true)) return null;
  return followRigidDrag(transformer, lead);
}

// The shape id a dragged node stands for; null for the stage itself.
function draggedId(event: NodeDragEvent, stage: Konva.Stage): string | null {
  return event.target === stage ? null : event.target.id() || null;
}

export function useCanvasDrag(
  stageRef: RefObject<Konva.Stage | null>,
  layerRef: RefObject<Konva.Layer | null>,
  onPanEnd: (position: Point) => void,
) {
  const session = useRef(idleDragSession());
  const nodes = useRef<DragNodes | null>(null);
  const guideFrame = useRef<number | null>(null);
  const endFollowing = useRef<(() => void) | null>(null);

  const cancelGuideFrame = () => {
    if (guideFrame.current !== null) cancelAnimationFrame(guideFrame.current);
    guideFrame.current = null;
  };
  useEffect(() => cancelGuideFrame, []);

  // Every press, before it selects: a drag it starts moves by the pointer's motion from here.
  const onPress = useCallback(() => {
    const stage = stageRef.current;
    if (stage) notePress(session.current, stage.getRelativePointerPosition());
  }, [stageRef]);

  const onDragStart = useCallback(
    (event: NodeDragEvent) => {
      const stage = stageRef.current;
      const layer = layerRef.current;
      if (!stage || !layer || pressTarget(event.target).kind === "handles") return;
      const doc = designStore.getState();
      const targetId = draggedId(event, stage);
      const verdict = dragStartVerdict(doc, targetId);
      if (verdict === "refuse") {
        // Its press took it out of the selection: it must not move at all.
        const record = doc.shapes.find((shape) => shape.id === targetId);
        if (record) event.target.position({ x: record.x, y: record.y });
        event.target.stopDrag();
        return;
      }
      // Other nodes of the selection joining the gesture change nothing.
      if (session.current.mode !== "idle") return;
      stage.container().style.cursor = "move";
      nodes.current = layerDragNodes(layer);
      const scene = {
        shapes: doc.shapes,
        labelWidth: doc.canvasSizePixels.width,
        labelHeight: doc.canvasSizePixels.height,
        margin: getLabelMargin("px") ?? 0,
      };
      beginDrag(session.current, doc, verdict, stage.getRelativePointerPosition(), scene);
      const started: DragSession = session.current;
      if (started.mode === "shapes") endFollowing.current = followSelection(layer, doc, started.leadId);
    },
    [stageRef, layerRef],
  );

  const onDragMove = useCallback(
    (event: NodeDragEvent) => {
      const stage = stageRef.current;
      if (!stage || !nodes.current || pressTarget(event.target).kind === "handles") return;
      const next = dragStep(session.current, designStore.getState(), stage.getRelativePointerPosition(), nodes.current);
      if (!next) return;
      cancelGuideFrame();
      guideFrame.current = requestAnimationFrame(() => {
        guideFrame.current = null;
        showGuides(next);
      });
    },
    [stageRef],
  );

  const onDragEnd = useCallback(
    (event: NodeDragEvent) => {
      const stage = stageRef.current;
      const layer = layerRef.current;
      if (!stage || !layer || pressTarget(event.target).kind === "handles") return;
      const wasRunning = session.current.mode !== "idle";
      const doc = designStore.getState();
      const changes = endDrag(session.current, doc, nodes.current ?? layerDragNodes(layer), draggedId(event, stage));
      if (event.target === stage) onPanEnd({ x: stage.x(), y: stage.y() });
      if (!wasRunning) return;
      nodes.current = null;
      endFollowing.current?.();
      endFollowing.current = null;
      stage.container().style.cursor = "default";
      cancelGuideFrame();
      showGuides(NO_GUIDES);
      // One recorded step of its own: a drag never merges with what came before.
      if (changes) designStore.getState().updateShapes(changes, true, false);
    },
    [stageRef, layerRef, onPanEnd],
  );

  return { onPress, onDragStart, onDragMove, onDragEnd };
}
