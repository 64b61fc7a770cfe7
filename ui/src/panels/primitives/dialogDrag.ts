// Where a dragged dialog box may come to rest, and which element a press
// drags it by.

export interface Point {
  x: number;
  y: number;
}

/** The box's top-left corner held inside the window; a box larger than the window lands at 0. */
export function clampDialogPosition(
  position: Point,
  box: { width: number; height: number },
  view: { width: number; height: number },
): Point {
  return {
    x: Math.max(0, Math.min(position.x, view.width - box.width)),
    y: Math.max(0, Math.min(position.y, view.height - box.height)),
  };
}

/** The element a press on `target` drags by: a dialog header, else the drag strip; null when there is none. */
export function dragHandleOf(target: EventTarget | null): Element | null {
  if (!(target instanceof Element)) return null;
  return target.closest("[data-dialog-header]") ?? target.closest("[data-draggable-header]");
}
