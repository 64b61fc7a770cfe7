// Where the context menu opens: at the pointer when it fits there, else on
// the other side of the pointer, so that every entry lies inside the window.

export interface Extent {
  width: number;
  height: number;
}

// Along one axis: after the pointer when the menu fits there, else before
// it; when it fits on neither side, against the far edge, and never before
// the window's start.
function along(pointer: number, length: number, room: number): number {
  if (pointer + length <= room) return pointer;
  if (pointer - length >= 0) return pointer - length;
  return Math.max(0, room - length);
}

/** The menu's top-left corner in viewport px, for a menu of `menu` opened at `pointer` in a window of `window`. */
export function menuPlace(pointer: { x: number; y: number }, menu: Extent, window: Extent): { x: number; y: number } {
  return { x: along(pointer.x, menu.width, window.width), y: along(pointer.y, menu.height, window.height) };
}
