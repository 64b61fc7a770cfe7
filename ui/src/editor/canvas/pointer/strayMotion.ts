// While a mouse button is held on the canvas, a motion that reports no
// button held is not part of that press: WebKitGTK sends such motions from a
// stale pointer position after a layout change. Konva would take it as the
// press moving and start dragging the pressed shape, so the press's click and
// double-click would be lost. Such motions are stopped before Konva sees them.
// Only presses on the canvas count: a press elsewhere can become a native
// drag and drop, which ends without a mouseup.

/** Installs the filter for presses on `area`; returns its removal. */
export function filterStrayMotions(area: HTMLElement): () => void {
  const page = area.ownerDocument.defaultView;
  if (!page) return () => {};
  let buttonHeld = false;
  const press = () => {
    buttonHeld = true;
  };
  const release = () => {
    buttonHeld = false;
  };
  const motion = (event: MouseEvent) => {
    if (buttonHeld && event.buttons === 0) event.stopImmediatePropagation();
  };
  area.addEventListener("mousedown", press, true);
  page.addEventListener("mouseup", release, true);
  page.addEventListener("blur", release, true);
  page.addEventListener("mousemove", motion, true);
  page.addEventListener("pointermove", motion, true);
  return () => {
    area.removeEventListener("mousedown", press, true);
    page.removeEventListener("mouseup", release, true);
    page.removeEventListener("blur", release, true);
    page.removeEventListener("mousemove", motion, true);
    page.removeEventListener("pointermove", motion, true);
  };
}
