// The in-place editor of one table cell: a text area laid over the cell's
// inner box, in the cell's style at the table's zoom and turn. A wheel event
// on the stage, which zooms or pans the table away from the area, ends the
// edit keeping the text, as it ends a text's edit.
import type Konva from "konva";
import type { Shape, TableCell } from "../../model/shape";
import { shapeText } from "../../model/shapeText";
import { cellAt, resolveCellStyle } from "../../model/tableCells";
import { cellTextColor, type TableLayout } from "./tableLayout";

const EDITOR_WHEEL_EVENT = "wheel.cellEditor";

export interface CellEditorPlace {
  group: Konva.Group;
  table: Partial<Shape>;
  layout: TableLayout;
  row: number;
  col: number;
}

/** Opens the area; `onFinish(text or null)` is called once, with null when the edit is discarded. */
export function openCellTextArea({ group, table, layout, row, col }: CellEditorPlace, onFinish: (text: string | null) => void) {
  const stage = group.getStage();
  if (!stage) return undefined;
  const cell: TableCell | undefined = cellAt(table.cells, row, col);
  const style = resolveCellStyle(table, cell);
  const p = layout.padding;
  const point = group.getAbsoluteTransform().point({ x: layout.xs[col] + p, y: layout.ys[row] + p });
  const scale = group.getAbsoluteScale();
  const sx = scale.x || 1;
  const sy = scale.y || 1;
  const turn = group.getAbsoluteRotation();
  const container = stage.container().getBoundingClientRect();

  const area = document.createElement("textarea");
  area.value = shapeText(cell);
  area.spellcheck = false;
  Object.assign(area.style, {
    position: "fixed",
    zIndex: "1000",
    left: `${container.left + point.x}px`,
    top: `${container.top + point.y}px`,
    width: `${(layout.colWidths[col] - 2 * p) * sx}px`,
    height: `${(layout.rowHeights[row] - 2 * p) * sy}px`,
    transformOrigin: "left top",
    transform: turn !== 0 ? `rotate(${turn}deg)` : "none",
    margin: "0",
    padding: "0",
    border: "none",
    outline: "none",
    resize: "none",
    overflow: "hidden",
    color: cellTextColor(cell, layout),
    fontFamily: style.fontFamily,
    fontSize: `${style.fontSize * sy}px`,
    textAlign: style.horizontalAlign,
    fontWeight: style.bold ? "bold" : "normal",
    fontStyle: style.italic ? "italic" : "normal",
    textDecoration: style.underline ? "underline" : "none",
    lineHeight: "1.2",
  });
  area.style.setProperty("background-color", "transparent", "important");
  document.body.appendChild(area);
  area.focus();
  area.select();

  let finished = false;
  const finish = (save: boolean) => {
    if (finished) return;
    finished = true;
    const text = area.value;
    stage.off(EDITOR_WHEEL_EVENT);
    area.remove();
    onFinish(save ? text : null);
  };
  area.addEventListener("keydown", (event) => {
    if (event.key === "Escape") {
      event.preventDefault();
      finish(false);
    } else if (event.key === "Enter" && !event.shiftKey) {
      event.preventDefault();
      finish(true);
    }
  });
  area.addEventListener("blur", () => finish(true));
  stage.on(EDITOR_WHEEL_EVENT, () => finish(true));
  return finish;
}
