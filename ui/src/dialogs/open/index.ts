export { OpenDialog, type OpenDialogProps } from "./OpenDialog";
