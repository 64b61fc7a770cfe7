export { SaveDialog, type SaveDialogProps, type SaveDialogRef } from "./SaveDialog";
export { NameInputDialog, type NameInputDialogProps } from "../NameInputDialog";
