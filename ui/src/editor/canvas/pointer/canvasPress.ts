// What a press on the canvas does before any drag: it selects the shape
// under the pointer (Shift adds or removes it) or clears the selection on
// empty space, and a selection made this way shows the properties panel.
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

/**
 * A press may start a drag or a transform of the selection: every shape is
 * mounted first, so one still being added during an open moves with the rest.
 * A press on a shape that was not drawn yet then names the shape drawn there now.
 */
export function onStagePress(event: PressEvent) {
  if (mountEveryShape()) {
    const stage = event.target.getStage();
    const pointer = stage?.getPointerPosition();
    const layer = stage?.getLayers()[0];
    if (stage && pointer && layer) {
      // The hit graph of the shapes mounted now, then the shape under the pointer in it.
      layer.drawHit();
      const under = stage.getIntersection(pointer);
      if (under) {
        onPress({ ...event, target: under });
        return;
      }
    }
  }
  onPress(event);
}
