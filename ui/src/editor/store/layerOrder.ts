// The context menu's actions on the selection, shared with the keyboard's
// layer shortcuts: the ids are ordered by their shape's place in the
// stacking order before they reach the store.
import type { DesignState } from "./designStore";

export type ContextMenuAction =
  | "duplicate"
  | "delete"
  | "lock"
  | "bringForward"
  | "sendBackward"
  | "bringToFront"
  | "sendToBack"
  | "selectAll";

type Design = Pick<
  DesignState,
  | "shapes"
  | "selectedShapes"
  | "duplicateShapes"
  | "deleteShapes"
  | "toggleShapesLocked"
  | "moveShapesUpLayer"
  | "moveShapesDownLayer"
  | "moveShapesToLayer"
  | "selectAllShapes"
>;

/** The ids ordered by stacking index, bottom first; ids without a shape go last. */
export function bottomUp(shapes: Design["shapes"], ids: readonly string[]): string[] {
  const index = new Map(shapes.map((shape, i) => [shape.id, i]));
  const at = (id: string) => index.get(id) ?? Number.MAX_SAFE_INTEGER;
  return [...ids].sort((a, b) => at(a) - at(b));
}

/**
 * The shapes whose lock "lock" flips: when every selected shape is locked it
 * unlocks them all, else it locks those not locked yet, so a mixed
 * selection ends all locked.
 */
export function lockFlips(shapes: Design["shapes"], selection: readonly string[]): string[] {
  const locked = new Map(shapes.map((shape) => [shape.id, shape.locked === true]));
  const present = selection.filter((id) => locked.has(id));
  if (present.every((id) => locked.get(id))) return present;
  return present.filter((id) => !locked.get(id));
}

/** Runs one context-menu action on the current selection; any other value does nothing. */
export function runContextAction(action: string, design: Design): void {
  const { shapes, selectedShapes: selection } = design;
  const up = bottomUp(shapes, selection);
  const down = [...up].reverse();
  switch (action) {
    case "duplicate":
      return design.duplicateShapes(selection);
    case "delete":
      return design.deleteShapes(selection);
    case "lock":
      return design.toggleShapesLocked(lockFlips(shapes, selection));
    case "bringForward":
      return design.moveShapesUpLayer(down);
    case "sendBackward":
      return design.moveShapesDownLayer(up);
    case "bringToFront":
      return design.moveShapesToLayer(up, shapes.length - 1);
    case "sendToBack":
      return design.moveShapesToLayer(down, 0);
    case "selectAll":
      return design.selectAllShapes();
  }
}
