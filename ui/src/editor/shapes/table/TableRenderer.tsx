// Draws a `table` shape: cell backgrounds, grid lines, cell texts and the
// handles of the inner borders. A double click edits a cell in place.
import type Konva from "konva";
import type { KonvaEventObject } from "konva/lib/Node";
import { memo, useCallback, useEffect, useRef, useState } from "react";
import { Group, Line, Rect, Text } from "react-konva";
import { shapeText } from "../../model/shapeText";
import { cellAt, paddedCellGrid } from "../../model/tableCells";
import { designStore } from "../../store/designStore";
import { uiStore } from "../../store/uiStore";
import { placementAttrs, type RendererProps } from "../shapeNode";
import { openCellTextArea } from "./cellEditor";
import { cellTextAttrs, tableLayout } from "./tableLayout";
import type { BorderAxis } from "./tableResize";
import { useBorderResize } from "./useBorderResize";

interface CellRef {
  row: number;
  col: number;
}

const range = (count: number) => Array.from({ length: count }, (_, i) => i);

// Writes a cell's new text as one undo step; a grid shorter than the table is padded first.
function saveCellText(tableId: string, { row, col }: CellRef, text: string) {
  const record = designStore.getState().shapes.find((s) => s.id === tableId);
  if (!record) return;
  const layout = tableLayout(record);
  if (row >= layout.rows || col >= layout.cols) return;
  if (text === shapeText(cellAt(record.cells, row, col))) return;
  const cells = paddedCellGrid(record.cells, layout.rows, layout.cols);
  cells[row][col] = { ...cells[row][col], text };
  designStore.getState().updateShapes([{ id: tableId, props: { cells } }], true, false);
}

function TableShape({ shape, isBackground }: RendererProps) {
  const groupRef = useRef<Konva.Group>(null);
  const [editing, setEditing] = useState<CellRef | null>(null);
  const finishEditor = useRef<((save: boolean) => void) | undefined>(undefined);
  const layout = tableLayout(shape);
  const canEdit = !shape.locked && !isBackground;
  const { start, hover } = useBorderResize(shape.id, groupRef, layout, canEdit);

  // An editor still open when the table goes away is dropped.
  useEffect(() => () => finishEditor.current?.(false), []);

  const openCellEditor = useCallback(
    (row: number, col: number) => {
      const group = groupRef.current;
      if (!canEdit || !group?.getStage()) return;
      finishEditor.current?.(true);
      setEditing({ row, col });
      uiStore.getState().setSelectedTableCell({ tableId: shape.id, row, col });
      finishEditor.current = openCellTextArea({ group, table: shape, layout, row, col }, (text) => {
        if (text !== null) saveCellText(shape.id, { row, col }, text);
        finishEditor.current = undefined;
        setEditing((current) => (current?.row === row && current.col === col ? null : current));
      });
    },
    [canEdit, shape, layout],
  );

  const press = (type: BorderAxis, index: number) => (event: KonvaEventObject<MouseEvent>) => {
    event.cancelBubble = true;
    start(type, index, event.evt);
  };

  const { rows, cols, xs, ys, totalWidth: TW, totalHeight: TH } = layout;
  return (
    <Group ref={groupRef} {...placementAttrs(shape, isBackground)} offsetX={TW / 2} offsetY={TH / 2}>
      {range(rows).map((r) =>
        range(cols).map((c) => (
          <Rect key={`bg-${r}-${c}`} x={xs[c]} y={ys[r]} width={layout.colWidths[c]} height={layout.rowHeights[r]} fill={layout.fill} listening={false} />
        )),
      )}
      {range(rows + 1).map((r) => (
        <Line key={`h-${r}`} points={[0, ys[r], TW, ys[r]]} stroke={layout.stroke} strokeWidth={layout.strokeWidth} listening={false} />
      ))}
      {range(cols + 1).map((c) => (
        <Line key={`v-${c}`} points={[xs[c], 0, xs[c], TH]} stroke={layout.stroke} strokeWidth={layout.strokeWidth} listening={false} />
      ))}
      {range(rows).map((r) =>
        range(cols).map((c) =>
          editing?.row === r && editing.col === c ? null : (
            <Text key={`t-${r}-${c}`} {...cellTextAttrs(shape, layout, r, c)} onDblClick={() => openCellEditor(r, c)} onDblTap={() => openCellEditor(r, c)} />
          ),
        ),
      )}
      {range(cols - 1).map((c) => (
        <Rect
          key={`col-${c}`}
          x={xs[c + 1] - 3}
          y={0}
          width={6}
          height={TH}
          fill="transparent"
          onMouseEnter={() => hover("col")}
          onMouseLeave={() => hover(null)}
          onMouseDown={press("col", c)}
        />
      ))}
      {range(rows - 1).map((r) => (
        <Rect
          key={`row-${r}`}
          x={0}
          y={ys[r + 1] - 3}
          width={TW}
          height={6}
          fill="transparent"
          onMouseEnter={() => hover("row")}
          onMouseLeave={() => hover(null)}
          onMouseDown={press("row", r)}
        />
      ))}
    </Group>
  );
}

export const TableRenderer = memo(TableShape);
