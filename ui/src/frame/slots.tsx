// The places of the main window's parts that other parts of the page bring
// in: each is mounted where the layout, header and sidebar want it, with the
// props it will be given, and shows nothing (the properties column keeps its
// width) until its own component takes the place.
import type { CanvasSize } from "../editor/store/designStore";
import type { ContextMenuAction } from "./layerOrder";

export interface DialogSlotProps {
  isOpen: boolean;
  onClose: () => void;
}

/** Draws the header's save button and owns the save and unsaved-changes dialogs. */
export function SaveDialog(_props: { onSaveSuccess: (name: string) => void; onNavigateAfterSave: (url: string) => void }) {
  return null;
}

export function OpenDialog(_props: DialogSlotProps) {
  return null;
}

export function ExportDialog(_props: DialogSlotProps) {
  return null;
}

export function ShapePicker(_props: DialogSlotProps) {
  return null;
}

export function ImageImportDialog(_props: DialogSlotProps & { imageFile: File | null }) {
  return null;
}

/** The 280 px column between the sidebar and the work area. */
export function PropertiesPanel() {
  return <aside data-testid="properties-panel" className="w-[280px] shrink-0 border-r" />;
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
