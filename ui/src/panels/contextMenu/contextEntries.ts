// The context menu's title and entries for a selection.
import type { Shape } from "../../editor/model/shape";
import { shapeTypeNameKey } from "../../editor/model/shapeNames";
import type { ContextMenuAction } from "../../editor/store/layerOrder";
import type { TranslationKey } from "../../i18n";

export interface ContextEntry {
  labelKey: TranslationKey;
  action: ContextMenuAction;
}

export interface ContextMenuContent {
  titleKey: string;
  /** Duplicate, delete and lock; empty without a selection. */
  commands: ContextEntry[];
  /** The group below a rule: the four moves, or Select All alone. */
  group: ContextEntry[];
}

const MOVES: ContextEntry[] = [
  { labelKey: "context.move_forward", action: "bringForward" },
  { labelKey: "context.move_backward", action: "sendBackward" },
  { labelKey: "context.move_to_front", action: "bringToFront" },
  { labelKey: "context.move_to_back", action: "sendToBack" },
];

/** What the menu offers for the selected shapes. */
export function contextMenuContent(shapes: readonly Shape[], selectedIds: readonly string[]): ContextMenuContent {
  const ids = new Set(selectedIds);
  const selected = shapes.filter((shape) => ids.has(shape.id));
  if (selected.length === 0) {
    return { titleKey: "context.background", commands: [], group: [{ labelKey: "context.select_all", action: "selectAll" }] };
  }
  const first = selected[0];
  const sameType = selected.every((shape) => shape.type === first.type);
  const allLocked = selected.every((shape) => shape.locked === true);
  return {
    titleKey: shapeTypeNameKey(sameType ? first.type : "", selected.length > 1),
    commands: [
      { labelKey: "context.duplicate", action: "duplicate" },
      { labelKey: "context.delete", action: "delete" },
      { labelKey: allLocked ? "context.unlock" : "context.lock", action: "lock" },
    ],
    group: MOVES,
  };
}
