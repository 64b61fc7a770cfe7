// The places of the main window's parts that other parts of the page bring
// in: each is mounted where the layout, header and sidebar want it, with the
// props it will be given, and shows nothing until its own component takes
// the place.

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

export function PrintDialog(_props: DialogSlotProps) {
  return null;
}

export function ExportDialog(_props: DialogSlotProps) {
  return null;
}

export function ShortcutsHelpDialog(_props: DialogSlotProps) {
  return null;
}

export function AboutDialog(_props: DialogSlotProps) {
  return null;
}

export { ShapePicker } from "../panels/shapePicker/ShapePicker";
export { ImageImportDialog } from "../dialogs/imageImport/ImageImportDialog";
export { LayersPanel } from "../panels/layers/LayersPanel";
export { FloatingToolbar } from "../panels/toolbar/FloatingToolbar";
export { ContextButton } from "../panels/contextMenu/ContextButton";
export { ContextMenu } from "../panels/contextMenu/ContextMenu";
