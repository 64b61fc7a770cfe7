// Every shape of the label as one row, front-most first: select, rename,
// hide, lock, delete, and drag a row to change the stacking order.
import { Eye, EyeOff, GripVertical, Layers, Lock, LockOpen, Trash2 } from "lucide-react";
import { memo, useCallback, useRef, useState, type MouseEvent, type ReactNode } from "react";
import type { Shape } from "../../editor/model/shape";
import { idSetOf } from "../../editor/model/shapeLookup";
import { designStore } from "../../editor/store/designStore";
import { uiStore } from "../../editor/store/uiStore";
import { useI18n } from "../../i18n";
import { confirmQuestion } from "../primitives";
import { displayShapeName, type LooseTranslate } from "../properties/sectionProps";
import { LayerNameField } from "./LayerNameField";
import { rowDropMove, stackIndexOfRow } from "./layerRows";
import { ROW_GAP, useShownRows } from "./useShownRows";

function RowButton({ title, className, onClick, children }: { title: string; className: string; onClick: () => void; children: ReactNode }) {
  const click = (event: MouseEvent) => {
    event.stopPropagation();
    onClick();
  };
  return (
    <button type="button" title={title} aria-label={title} className={className} onClick={click}>
      {children}
    </button>
  );
}

function selectFromList(id: string) {
  uiStore.getState().setSelectionSource("layers");
  designStore.getState().selectShape(id);
}

function EmptyLayers() {
  const { t } = useI18n();
  return (
    <div className="flex h-full flex-col items-center justify-center p-2 text-center text-gray-400">
      <Layers size={36} className="mb-2" />
      <p className="font-medium text-gray-600">{t("layers.no_layers")}</p>
      <p className="mt-2 text-sm">{t("layers.add_shapes_hint")}</p>
    </div>
  );
}

interface LayerRowProps {
  shape: Shape;
  /** The row's place in the list, front-most first. */
  row: number;
  /** Its distance from the list's top, in px. */
  top: number;
  selected: boolean;
  onDragStart: (row: number, id: string) => void;
  onDragOver: (row: number) => void;
  onDragEnd: (id: string) => void;
}

function LayerRowOf({ shape, row, top, selected, onDragStart, onDragOver, onDragEnd }: LayerRowProps) {
  const { t } = useI18n();
  const name = displayShapeName(shape.name, t as LooseTranslate);
  const visible = shape.visible !== false;
  const locked = shape.locked === true;
  const store = designStore.getState;
  const remove = async () => {
    const answer = await confirmQuestion(t("layers.delete_layer"), t("layers.delete_confirm", { name }));
    if (answer.isConfirmed) store().deleteShapes([shape.id]);
  };
  return (
    <div
      draggable
      data-testid="layer-row"
      data-shape-id={shape.id}
      onClick={() => selectFromList(shape.id)}
      onDragStart={(event) => {
        event.dataTransfer.effectAllowed = "move";
        event.dataTransfer.setData("text/plain", shape.id);
        onDragStart(row, shape.id);
      }}
      onDragOver={(event) => {
        event.preventDefault();
        onDragOver(row);
      }}
      onDrop={(event) => event.preventDefault()}
      onDragEnd={() => onDragEnd(shape.id)}
      style={{ top }}
      className={`absolute inset-x-0 flex cursor-grab items-center gap-3 rounded p-2 ${selected ? "bg-blue-100" : "hover:bg-gray-100"}`}
    >
      <GripVertical size={18} className="shrink-0 text-gray-300" />
      <RowButton title={t(visible ? "layers.hide" : "layers.show")} className="shrink-0 text-gray-500 hover:text-gray-700" onClick={() => store().toggleShapesVisibility([shape.id])}>
        {visible ? <Eye size={16} /> : <EyeOff size={16} />}
      </RowButton>
      <div className="min-w-0 flex-1">
        <LayerNameField shownName={name} selected={selected} label={name} onRename={(text) => store().updateShapes([{ id: shape.id, props: { name: text } }])} />
      </div>
      <RowButton title={t(locked ? "layers.unlock" : "layers.lock")} className="shrink-0 text-gray-500 hover:text-gray-700" onClick={() => store().updateShapes([{ id: shape.id, props: { locked: !locked } }])}>
        {locked ? <Lock size={16} /> : <LockOpen size={16} />}
      </RowButton>
      <RowButton title={t("layers.delete")} className="shrink-0 p-1 text-red-500 hover:text-red-700" onClick={() => void remove()}>
        <Trash2 size={14} />
      </RowButton>
    </div>
  );
}

// A row draws again only when what it shows changed: a move of thousands of
// shapes changes their records but none of their rows.
const LayerRow = memo(
  LayerRowOf,
  (before, after) =>
    before.row === after.row &&
    before.top === after.top &&
    before.selected === after.selected &&
    before.shape.id === after.shape.id &&
    before.shape.name === after.shape.name &&
    before.shape.visible === after.shape.visible &&
    before.shape.locked === after.shape.locked &&
    before.onDragStart === after.onDragStart &&
    before.onDragOver === after.onDragOver &&
    before.onDragEnd === after.onDragEnd,
);

export function LayersPanel({ shapes, selectedShapes }: { shapes: readonly Shape[]; selectedShapes: readonly string[] }) {
  const { t } = useI18n();
  const drag = useRef<{ start: number | null; target: number | null }>({ start: null, target: null });
  const list = useRef<HTMLDivElement>(null);
  const shown = useShownRows(list, shapes.length);
  // The row being dragged stays drawn when the list scrolls past it: its end of the drag writes the move.
  const [dragged, setDragged] = useState<number | null>(null);
  const selected = idSetOf(selectedShapes);
  const startDrag = useCallback((row: number, id: string) => {
    const store = designStore.getState();
    if (store.selectedShapes.includes(id)) store.clearSelection();
    selectFromList(id);
    drag.current = { start: row, target: null };
    setDragged(row);
  }, []);
  const overRow = useCallback((row: number) => {
    drag.current.target = row;
  }, []);
  const endDrag = useCallback((id: string) => {
    const move = rowDropMove(drag.current.start, drag.current.target, designStore.getState().shapes.length);
    drag.current = { start: null, target: null };
    setDragged(null);
    if (move) designStore.getState().moveShapesToLayer([id], move.to);
  }, []);
  if (shapes.length === 0) return <EmptyLayers />;

  const count = shapes.length;
  const drawn: number[] = [];
  if (dragged !== null && dragged < shown.first) drawn.push(dragged);
  for (let row = shown.first; row < Math.min(shown.last, count); row++) drawn.push(row);
  if (dragged !== null && dragged >= shown.last && dragged < count) drawn.push(dragged);
  return (
    <div className="flex flex-col gap-4 px-1 pt-3 pb-10">
      <div ref={list} className="relative" style={{ height: count * shown.pitch - ROW_GAP }}>
        {drawn.map((row) => {
          const shape = shapes[stackIndexOfRow(row, count)];
          return (
            <LayerRow
              key={shape.id}
              shape={shape}
              row={row}
              top={row * shown.pitch}
              selected={selected.has(shape.id)}
              onDragStart={startDrag}
              onDragOver={overRow}
              onDragEnd={endDrag}
            />
          );
        })}
      </div>
      <p className="mt-4 border-t border-gray-200 pt-3 text-xs text-gray-500">{t("layers.drag_tip")}</p>
    </div>
  );
}
