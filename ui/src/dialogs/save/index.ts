export { SaveDialog, useSavedNameVersion, type SaveDialogProps, type SaveDialogRef } from "./SaveDialog";
export { NameInputDialog, type NameInputDialogProps } from "../NameInputDialog";
