// The label editor's drawing surface: one Konva stage with one layer that
// holds, from the bottom up, the label background, rulers, grid, the shapes,
// margin guide, border, snapping guides, transform handles and lock marks.
// The save, print and export code renders the label from this very stage.
import type Konva from "konva";
import type { KonvaEventObject } from "konva/lib/Node";
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { Layer, Stage } from "react-konva";
import { getLabelMargin, getLabelType } from "../model/labelMetrics";
import { CanvasShape } from "./large/CanvasShape";
import { designStore, useDesignStore } from "../store/designStore";
import { uiStore, useUiStore } from "../store/uiStore";
import { wheelZoomView } from "./view/fitZoom";
import type { Point } from "./geometry";
import { renumberMovedChildrenOnly } from "./large/childOrder";
import { borderOutline, marginOutline } from "./furniture/labelFurniture";
import { DashedOutline, LabelBackground, LockMarks, SnapGuideLines } from "./furniture/LabelFurniture";
import { drawHitGraphLater } from "./large/lazyHitGraph";
import { drawnOnlyWhen } from "./large/picturesAtRest";
import { nodesStandAtRecords } from "./large/shapeNodes";
import { drawShapesFromPictures } from "./large/shapePictures";
import { mountBeforePress, onPress, type PressEvent } from "./pointer/canvasPress";
import { RulerGridPicture } from "./furniture/RulerGridPicture";
import { handleSaveShortcut } from "./saveShortcut";
import { SelectionTransformer } from "./handles/SelectionTransformer";
import { filterStrayMotions } from "./pointer/strayMotion";
import { useCanvasDrag } from "./pointer/useCanvasDrag";
import { useStageFit } from "./view/useStageFit";
import { useDrawnShapes } from "./large/useDrawnShapes";
import { useMountedShapes } from "./large/useMountedShapes";
import { useTextRefit } from "./useTextRefit";

export interface CanvasStageProps {
  /** Size of the drawing area in screen px. */
  width: number;
  height: number;
}

// Thousands of shape nodes come and go in one commit when a design is opened.
renumberMovedChildrenOnly();

// Opens the shape context menu at the pointer instead of the browser's menu.
function onContextMenu(event: KonvaEventObject<PointerEvent>) {
  event.evt.preventDefault();
  uiStore.getState().openContextMenu({ x: event.evt.clientX, y: event.evt.clientY });
}

export function CanvasStage({ width, height }: CanvasStageProps) {
  const stageRef = useRef<Konva.Stage>(null);
  const layerRef = useRef<Konva.Layer>(null);
  const [position, setPosition] = useState<Point>({ x: 0, y: 0 });
  const size = useDesignStore((state) => state.canvasSizePixels);
  const zoom = useDesignStore((state) => state.canvasScale);
  const { shapes, drawnVersion, catchUp, placed } = useDrawnShapes(layerRef);
  const loadCount = useDesignStore((state) => state.loadCount);
  const mounted = useMountedShapes(layerRef, shapes, loadCount, catchUp, placed);
  // Once the records reached the nodes through React, the nodes the canvas placed stand where they say.
  const held = useRef(mounted);
  held.current = mounted;
  useLayoutEffect(() => placed.placeNodesAtRecords(held.current), [placed, drawnVersion]);
  // The handles frame their nodes again when records reach the nodes through React; nodes placed
  // before React takes their records over were framed when they were placed.
  const framed = useRef({ records: mounted, drawnVersion });
  if (framed.current.drawnVersion !== drawnVersion || framed.current.records.length !== mounted.length) {
    framed.current = { records: mounted, drawnVersion };
  }
  const isGridVisible = useUiStore((state) => state.isGridVisible);
  const isRulerVisible = useUiStore((state) => state.isRulerVisible);
  const rulerUnit = useUiStore((state) => state.rulerUnit);
  const theme = useUiStore((state) => state.theme);

  useStageFit(width, height, setPosition);
  const { onPress: notePress, onDragStart, onDragMove, onDragEnd } = useCanvasDrag(stageRef, layerRef, setPosition);
  const onPressDown = useCallback(
    (event: PressEvent) => {
      notePress();
      onPress(event);
    },
    [notePress],
  );
  useTextRefit(layerRef);

  // A large design drawn from pictures, the hit graph after the frame; the canvas counts as drawn once
  // every record's node stands where the record says, and its hit graph with it.
  useEffect(() => {
    const layer = layerRef.current;
    if (!layer) return undefined;
    const stopPictures = drawShapesFromPictures(layer);
    const stopHitGraph = drawHitGraphLater(layer);
    const stopWaiting = drawnOnlyWhen(layer, () => nodesStandAtRecords(layer, designStore.getState().shapes));
    return () => {
      stopWaiting();
      stopHitGraph();
      stopPictures();
    };
  }, []);
  useEffect(() => {
    window.addEventListener("keydown", handleSaveShortcut);
    return () => window.removeEventListener("keydown", handleSaveShortcut);
  }, []);
  useEffect(() => {
    const container = stageRef.current?.container();
    return container ? filterStrayMotions(container) : undefined;
  }, []);
  useEffect(() => {
    const container = stageRef.current?.container();
    return container ? mountBeforePress(container, () => layerRef.current) : undefined;
  }, []);

  const onWheel = useCallback((event: KonvaEventObject<WheelEvent>) => {
    event.evt.preventDefault();
    const stage = stageRef.current;
    const pointer = stage?.getPointerPosition();
    if (!stage || !pointer) return;
    const view = wheelZoomView(stage.scaleX(), stage.position(), pointer, event.evt.deltaY);
    designStore.getState().setCanvasScale(view.zoom);
    setPosition(view.position);
  }, []);

  const W = size.width;
  const H = size.height;
  const labelType = getLabelType();
  const margin = marginOutline(W, H, labelType, getLabelMargin("px") ?? 0);

  return (
    <div className="relative overflow-hidden bg-gray-200 flex-1 w-full h-full">
      <Stage
        ref={stageRef}
        width={width}
        height={height}
        x={position.x}
        y={position.y}
        scaleX={zoom}
        scaleY={zoom}
        draggable
        dragDistance={3}
        onWheel={onWheel}
        onMouseDown={onPressDown}
        onTouchStart={onPressDown}
        onContextMenu={onContextMenu}
        onDragStart={onDragStart}
        onDragMove={onDragMove}
        onDragEnd={onDragEnd}
      >
        <Layer ref={layerRef}>
          <LabelBackground width={W} height={H} labelType={labelType} />
          <RulerGridPicture
            zoom={zoom}
            unit={rulerUnit}
            theme={theme}
            showRulers={isRulerVisible}
            showGrid={isGridVisible}
            labelWidth={W}
            labelHeight={H}
          />
          {mounted.map((shape) => (
            <CanvasShape key={shape.id} shape={shape} placed={placed} />
          ))}
          {margin && <DashedOutline outline={margin} zoom={zoom} width={1} dash={4} />}
          <DashedOutline outline={borderOutline(W, H, labelType)} zoom={zoom} width={2} dash={8} />
          <SnapGuideLines width={W} height={H} zoom={zoom} />
          <SelectionTransformer drawn={framed.current.records} />
          <LockMarks shapes={shapes} zoom={zoom} />
        </Layer>
      </Stage>
    </div>
  );
}
