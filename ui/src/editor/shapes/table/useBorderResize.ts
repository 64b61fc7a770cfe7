// Dragging a table's inner border: live writes that are not undo steps,
// then, on release, one recorded step from the sizes at the press.
import type Konva from "konva";
import { useCallback, useEffect, useRef, type RefObject } from "react";
import { paddedSizes } from "../../model/tableCells";
import { designStore } from "../../store/designStore";
import { COLUMN_FALLBACK, ROW_FALLBACK, type TableLayout } from "./tableLayout";
import { resizedSizes, sizeFields, sizesDiffer, type BorderAxis, type BorderResize } from "./tableResize";

function setCursor(group: Konva.Group | null, cursor: string) {
  const container = group?.getStage()?.container();
  if (container) container.style.cursor = cursor;
}

export function useBorderResize(tableId: string, groupRef: RefObject<Konva.Group | null>, layout: TableLayout, canEdit: boolean) {
  const active = useRef<{ resize: BorderResize; stop: () => void } | null>(null);

  useEffect(() => () => active.current?.stop(), []);

  const start = useCallback(
    (type: BorderAxis, index: number, event: MouseEvent) => {
      if (!canEdit) return;
      active.current?.stop();
      // The lengths at the press, one per column (row): a shorter imported list is padded, so no hole appears.
      const startSizes = type === "col" ? [...layout.colWidths] : [...layout.rowHeights];
      const fallback = type === "col" ? COLUMN_FALLBACK : ROW_FALLBACK;
      const resize: BorderResize = {
        type,
        index,
        startPos: type === "col" ? event.clientX : event.clientY,
        startSize: startSizes[index] ?? fallback,
        nextSize: startSizes[index + 1] ?? fallback,
        startSizes,
      };
      const onMove = (move: MouseEvent) => {
        const scale = groupRef.current?.getAbsoluteScale();
        const zoom = (type === "col" ? scale?.x : scale?.y) || 1;
        const sizes = resizedSizes(resize, type === "col" ? move.clientX : move.clientY, zoom);
        designStore.getState().updateShapes([{ id: tableId, props: sizeFields(type, sizes) }], false);
      };
      const onUp = () => {
        const record = designStore.getState().shapes.find((s) => s.id === tableId);
        // Read as the press read it, so a release without a move finds no change.
        const current = paddedSizes(record?.[type === "col" ? "colWidths" : "rowHeights"], startSizes.length, fallback);
        if (record && sizesDiffer(current, startSizes)) {
          const store = designStore.getState();
          store.updateShapes([{ id: tableId, props: sizeFields(type, startSizes) }], false);
          store.updateShapes([{ id: tableId, props: sizeFields(type, current) }], true, false);
        }
        stop();
      };
      const stop = () => {
        document.removeEventListener("mousemove", onMove);
        document.removeEventListener("mouseup", onUp);
        active.current = null;
        setCursor(groupRef.current, "default");
      };
      document.addEventListener("mousemove", onMove);
      document.addEventListener("mouseup", onUp);
      active.current = { resize, stop };
    },
    [tableId, groupRef, layout, canEdit],
  );

  const hover = useCallback(
    (type: BorderAxis | null) => {
      if (type) setCursor(groupRef.current, type === "col" ? "col-resize" : "row-resize");
      else if (!active.current) setCursor(groupRef.current, "default");
    },
    [groupRef],
  );

  return { start, hover };
}
