// The building blocks of the page's dialogs and panels.
export { Dialog, DialogOverlay, DialogHeader, DialogFooter, DialogTitle, DialogDescription } from "./Dialog";
export { DialogContent, type DialogContentProps } from "./DialogContent";
export { Input, type InputProps } from "./Input";
export { useTypedEntry, type TypedEntry } from "./typedEntry";
export { SelectBox, type SelectBoxProps, type SelectOption } from "./SelectBox";
export { ModalPanel } from "./ModalPanel";
export { CheckRow } from "./CheckRow";
export { showError, showWarning, showSuccessToast, confirmQuestion } from "./alerts";
