// While a mouse button is held on the page, a motion that reports no button
// held is not part of that press: WebKitGTK sends such motions from a stale
// pointer position after a layout change. Konva would take it as the press
// moving and start dragging the pressed shape, so the press's click and
// double-click would be lost. Such motions are stopped before Konva sees them.

export interface MotionLike {
  buttons: number;
}

export function isStrayMotion(buttonHeld: boolean, event: MotionLike): boolean {
  return buttonHeld && event.buttons === 0;
}

/** Installs the filter on `target` (the window); returns its removal. */
export function filterStrayMotions(target: Window): () => void {
  let buttonHeld = false;
  const press = () => {
    buttonHeld = true;
  };
  const release = () => {
    buttonHeld = false;
  };
  const motion = (event: MouseEvent) => {
    if (isStrayMotion(buttonHeld, event)) event.stopImmediatePropagation();
  };
  target.addEventListener("mousedown", press, true);
  target.addEventListener("mouseup", release, true);
  target.addEventListener("blur", release, true);
  target.addEventListener("mousemove", motion, true);
  target.addEventListener("pointermove", motion, true);
  return () => {
    target.removeEventListener("mousedown", press, true);
    target.removeEventListener("mouseup", release, true);
    target.removeEventListener("blur", release, true);
    target.removeEventListener("mousemove", motion, true);
    target.removeEventListener("pointermove", motion, true);
  };
}
