// The places of the main window's parts that other parts of the page bring
// in: each is mounted where the layout, header and sidebar want it, with the
// props it will be given, and shows nothing until its own component takes
// the place.
import type { Shape } from "../editor/model/shape";
import type { CanvasSize } from "../editor/store/designStore";
import type { ContextMenuAction } from "./layerOrder";

export interface DialogSlotProps {
  isOpen: boolean;
  onClose: () => void;
}

export function ShapePicker(_props: DialogSlotProps) {
  return null;
}

export function ImageImportDialog(_props: DialogSlotProps & { imageFile: File | null }) {
  return null;
}

/** The list of the document's shapes that the properties column shows on request. */
export function LayersPanel(_props: { shapes: readonly Shape[]; selectedShapes: readonly string[] }) {
  return null;
}

export function FloatingToolbar(_props: { canvasSizePixels: CanvasSize }) {
  return null;
}

export function ContextButton() {
  return null;
}

export function ContextMenu(_props: { offsetX: number; offsetY: number; onAction: (action: ContextMenuAction) => void }) {
  return null;
}
