// The rulers and the grid as Konva nodes; neither takes the pointer.
import { Group, Line, Text } from "react-konva";
import { getLabelSize } from "../model/labelMetrics";
import { gridLines, rulerMarks, type RulerFrame } from "./rulerMarks";

/** The label's size in the ruler unit; any unit but inches counts as millimetres. */
function frameFor(unit: string): RulerFrame {
  const size = getLabelSize(unit === "in" ? "in" : "mm")!;
  return { width: size.width, height: size.height, pxPerUnit: size.scale };
}

/** The ruler nodes along the top and the left of the label. */
export function renderRulers(zoom: number, unit: string, theme: string) {
  const { lines, texts } = rulerMarks(zoom, unit, theme, frameFor(unit));
  return (
    <Group listening={false}>
      {lines.map((line, index) => (
        <Line key={`l${index}`} {...line} listening={false} />
      ))}
      {texts.map((text, index) => (
        <Text key={`t${index}`} {...text} fontFamily="Arial" fontStyle="normal" wrap="none" listening={false} />
      ))}
    </Group>
  );
}

/** The grid lines over the label. */
export function renderGrid(zoom: number, unit: string) {
  return (
    <Group listening={false}>
      {gridLines(zoom, unit, frameFor(unit)).map((line, index) => (
        <Line key={index} {...line} listening={false} />
      ))}
    </Group>
  );
}
