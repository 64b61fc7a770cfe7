// The label's background, border, margin guide, snapping guides and lock marks.
import { useMemo } from "react";
import { Circle, Group, Line, Path, Rect } from "react-konva";
import { shapeDefaults } from "../../model/kinds";
import type { Shape } from "../../model/shape";
import { drawnShape } from "../../shapes/drawnShape";
import { CircleRenderer } from "../../shapes/circle/CircleRenderer";
import { RectangleRenderer } from "../../shapes/rectangle/RectangleRenderer";
import { BACKGROUND_ID } from "../pointer/pressTarget";
import { FURNITURE_BLUE, GUIDE_RED, guideLines, lockMarkCentres, type LabelOutline } from "./labelFurniture";
import { useGuideStore } from "../pointer/guideStore";
import { useDesignStore } from "../../store/designStore";

// The background's record: the kind's defaults with the label's size, white with a thin grey edge.
function backgroundRecord(width: number, height: number, round: boolean): Shape {
  const type = round ? "circle" : "rectangle";
  return {
    ...shapeDefaults(type),
    id: BACKGROUND_ID,
    name: BACKGROUND_ID,
    type,
    x: width / 2,
    y: height / 2,
    width,
    height,
    fill: "#ffffff",
    stroke: "#cccccc",
    strokeWidth: 0.5,
  } as Shape;
}

/** The white label, drawn by the rectangle or circle renderer; it is not draggable. */
export function LabelBackground({ width, height, labelType }: { width: number; height: number; labelType: string }) {
  const round = labelType === "circle";
  const shape = useMemo(() => drawnShape(backgroundRecord(width, height, round)), [width, height, round]);
  return round ? <CircleRenderer shape={shape} isBackground /> : <RectangleRenderer shape={shape} isBackground />;
}

/** A dashed outline (border or margin guide) of constant screen width. */
export function DashedOutline({ outline, zoom, width, dash }: { outline: LabelOutline; zoom: number; width: number; dash: number }) {
  // The same pattern at every render of the canvas, so that the outline counts as unchanged.
  const pattern = useMemo(() => [dash / zoom, dash / zoom], [dash, zoom]);
  const style = {
    stroke: FURNITURE_BLUE,
    strokeWidth: width / zoom,
    dash: pattern,
    fill: "transparent",
    listening: false,
  };
  return outline.kind === "circle" ? (
    <Circle x={outline.x} y={outline.y} radius={outline.radius} {...style} />
  ) : (
    <Rect x={outline.x} y={outline.y} width={outline.width} height={outline.height} {...style} />
  );
}

/** The red guides of the targets the dragged shape snaps to. */
export function SnapGuideLines({ width, height, zoom }: { width: number; height: number; zoom: number }) {
  const guides = useGuideStore((state) => state.guides);
  return (
    <>
      {guideLines(guides, width, height).map((points, index) => (
        <Line key={index} points={points} stroke={GUIDE_RED} strokeWidth={1 / zoom} dash={[4 / zoom, 4 / zoom]} listening={false} />
      ))}
    </>
  );
}

const PADLOCK_PATH = "M19 11H5V21H19V11Z M17 11V7C17 4.23858 14.7614 2 12 2C9.23858 2 7 4.23858 7 7V11";

/** A padlock on a white disc over each selected locked shape, 24 screen px across. */
// The lock marks hear the selection themselves: the canvas, with its thousands of shape elements, need not
// render again when only the selection changed.
export function LockMarks({ shapes, zoom }: { shapes: readonly Shape[]; zoom: number }) {
  const selected = useDesignStore((state) => state.selectedShapes);
  const side = 24 / zoom;
  return (
    <>
      {lockMarkCentres(shapes, selected).map((mark) => (
        <Group key={mark.id} x={mark.x - side / 2} y={mark.y - side / 2} width={side} height={side} listening={false}>
          <Circle
            x={side / 2}
            y={side / 2}
            radius={side * 0.6}
            fill="rgba(255, 255, 255, 0.9)"
            shadowColor="#000"
            shadowBlur={4 / zoom}
            shadowOpacity={0.2}
            listening={false}
          />
          <Path
            data={PADLOCK_PATH}
            scaleX={side / 24}
            scaleY={side / 24}
            stroke={FURNITURE_BLUE}
            strokeWidth={2}
            fill="transparent"
            lineCap="round"
            lineJoin="round"
            listening={false}
          />
        </Group>
      ))}
    </>
  );
}
