// The editor's keyboard shortcuts. The first row that matches a key decides;
// text entry keeps every key, and a key a control has handled is not taken
// again.
import type { DesignState } from "../editor/store/designStore";
import { runContextAction } from "../editor/store/layerOrder";
import { isTextEntry } from "../panels/primitives/keyLayers";

export interface ShortcutKey {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
  target: EventTarget | null;
  defaultPrevented: boolean;
  preventDefault: () => void;
}

export interface ShortcutTargets {
  design: DesignState;
  openShortcutsHelp: () => void;
}

const ARROWS: Record<string, [number, number]> = {
  ArrowLeft: [-1, 0],
  ArrowRight: [1, 0],
  ArrowUp: [0, -1],
  ArrowDown: [0, 1],
};

/** Moves the unlocked selected shapes by the arrow's step; false when none could move. */
function nudge(design: DesignState, [dx, dy]: [number, number], step: number): boolean {
  const selected = new Set(design.selectedShapes);
  const movable = design.shapes.filter((shape) => selected.has(shape.id) && !shape.locked);
  if (movable.length === 0) return false;
  design.updateShapes(
    movable.map((shape) => ({
      id: shape.id,
      props: dx !== 0 ? { x: (shape.x as number) + dx * step } : { y: (shape.y as number) + dy * step },
    })),
  );
  return true;
}

/** Handles one key press on the page; returns whether a row matched. */
export function handleShortcut(event: ShortcutKey, { design, openShortcutsHelp }: ShortcutTargets): boolean {
  if (event.defaultPrevented || isTextEntry(event.target)) return false;
  const ctrl = event.ctrlKey || event.metaKey;
  const { key } = event;
  const selection = design.selectedShapes;
  const run = (action: () => void) => {
    event.preventDefault();
    action();
    return true;
  };

  if (key === "Delete" || key === "Backspace") return run(() => design.deleteShapes(selection));
  if (ctrl && key === "a") return run(() => design.selectAllShapes());
  if (key === "Escape") return run(() => design.clearSelection());
  if (ctrl && key === "z") return run(() => design.history.canUndo() && design.history.undo());
  if (ctrl && (key === "y" || key === "Z")) return run(() => design.history.canRedo() && design.history.redo());
  if (ctrl && key === "x")
    return run(() => {
      design.copyShapes();
      design.deleteShapes(selection);
    });
  if (ctrl && key === "c") return run(() => design.copyShapes());
  if (ctrl && key === "v") return run(() => design.pasteShapes());
  if (ctrl && key === "]") return run(() => runContextAction(event.altKey ? "bringToFront" : "bringForward", design));
  if (ctrl && key === "[") return run(() => runContextAction(event.altKey ? "sendToBack" : "sendBackward", design));
  if (key in ARROWS) {
    if (!nudge(design, ARROWS[key], event.shiftKey ? 10 : 1)) return false;
    event.preventDefault();
    return true;
  }
  if (ctrl && key === "/") return run(openShortcutsHelp);
  return false;
}
