// Where a drop-down list opens beside its field, in viewport px.

export interface ListPlace {
  left: number;
  width: number;
  top?: number;
  bottom?: number;
  maxHeight: number;
}

export const LIST_GAP = 4;
export const LIST_MAX_HEIGHT = 240;
/** Room kept free between the list and the window's edge. */
const WINDOW_MARGIN = 8;

/**
 * The list 4 px below the field (or above it, as placed), as high as its
 * content up to 240 px. When it does not fit on that side and the other side
 * has more room, it opens there; on whichever side it opens it is limited to
 * the room left, so it never runs out of the window.
 */
export function listPlace(
  field: { left: number; top: number; bottom: number; width: number },
  placement: "bottom" | "top",
  windowHeight: number,
  contentHeight = LIST_MAX_HEIGHT,
): ListPlace {
  const wanted = Math.min(LIST_MAX_HEIGHT, contentHeight);
  const below = windowHeight - field.bottom - LIST_GAP - WINDOW_MARGIN;
  const above = field.top - LIST_GAP - WINDOW_MARGIN;
  const [preferred, other] = placement === "top" ? [above, below] : [below, above];
  const keepSide = preferred >= wanted || preferred >= other;
  const downwards = (placement === "bottom") === keepSide;
  const maxHeight = Math.max(0, Math.min(LIST_MAX_HEIGHT, Math.floor(keepSide ? preferred : other)));
  return downwards
    ? { left: field.left, width: field.width, top: field.bottom + LIST_GAP, maxHeight }
    : { left: field.left, width: field.width, bottom: windowHeight - field.top + LIST_GAP, maxHeight };
}
