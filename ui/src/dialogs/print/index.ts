export { PrintDialog, type PrintDialogProps } from "./PrintDialog";
