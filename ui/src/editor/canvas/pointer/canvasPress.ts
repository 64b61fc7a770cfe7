// What a press on the canvas does before any drag: it selects the shape
// under the pointer (Shift adds or removes it) or clears the selection on
// empty space, and a selection made this way shows the properties panel.
import type Konva from "konva";
import type { KonvaEventObject } from "konva/lib/Node";
import { designStore } from "../../store/designStore";
import { uiStore } from "../../store/uiStore";
import { pressTarget } from "./pressTarget";
import { mountEveryShape } from "../large/shapeMounting";

export type PressEvent = KonvaEventObject<MouseEvent | TouchEvent>;

// The panel shows the properties of a selection the canvas made, in the same
// update as the selection, so the panel is drawn once for the press. A press
// that left nothing selected hands over at the next selection, as the panel
// does for a selection source of "canvas".
function handOverToProperties() {
  const ui = uiStore.getState();
  if (designStore.getState().selectedShapes.length === 0) {
    ui.setSelectionSource("canvas");
    return;
  }
  if (ui.selectionSource !== null) ui.setSelectionSource(null);
  if (ui.activePanel !== "properties") ui.setActivePanel("properties");
}

/** Selects the shape under a press, or clears the selection on empty space; the handles keep their presses. */
export function onPress(event: PressEvent) {
  const target = pressTarget(event.target);
  if (target.kind === "handles") return;
  const store = designStore.getState();
  if (target.kind === "shape") {
    store.selectShape(target.id, event.evt.shiftKey);
    handOverToProperties();
  } else {
    store.clearSelection();
  }
}

// The presses Konva looks for the node under: each kind a press may come as.
const PRESSES = ["pointerdown", "mousedown", "touchstart"] as const;

/**
 * A press goes to the shape drawn under the pointer, and may start a drag or
 * a transform of the selection: before Konva looks for the node under it,
 * every shape is mounted with its record (an open drawn in slices shows the
 * earlier records of the shapes still to come meanwhile), and the hit graph
 * is drawn anew from them. Installed on the stage's container, ahead of
 * Konva's own listeners; returns its removal.
 */
export function mountBeforePress(container: HTMLElement, layer: () => Konva.Layer | null): () => void {
  const onDown = () => {
    if (mountEveryShape()) layer()?.drawHit();
  };
  for (const type of PRESSES) container.addEventListener(type, onDown, true);
  return () => {
    for (const type of PRESSES) container.removeEventListener(type, onDown, true);
  };
}
