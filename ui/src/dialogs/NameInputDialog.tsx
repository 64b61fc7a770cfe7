// A small dialog with one text field: naming a new design, renaming a label.
import { useEffect, useState } from "react";
import { createPortal } from "react-dom";
import { useI18n } from "../i18n";
import { Dialog, DialogContent, DialogFooter, DialogHeader, DialogTitle, Input } from "../panels/primitives";

export interface NameInputDialogProps {
  isOpen: boolean;
  onClose: () => void;
  onConfirm: (name: string) => void;
  title?: string;
  label?: string;
  placeholder?: string;
  initialValue?: string;
  confirmButtonText?: string;
  cancelButtonText?: string;
}

const FIELD_ID = "name-input-dialog-field";

export function NameInputDialog(props: NameInputDialogProps) {
  const { isOpen, onClose, onConfirm, initialValue = "" } = props;
  const { t } = useI18n();
  const [text, setText] = useState(initialValue);
  // The name is taken on in the render that opens the dialog, so the field that takes the focus as the
  // dialog mounts holds it; then it is selected, and a typed name replaces it.
  const [shownFor, setShownFor] = useState<{ isOpen: boolean; initialValue: string }>({ isOpen: false, initialValue });
  if (shownFor.isOpen !== isOpen || (isOpen && shownFor.initialValue !== initialValue)) {
    setShownFor({ isOpen, initialValue });
    if (isOpen) setText(initialValue);
  }
  useEffect(() => {
    if (!isOpen) return;
    const field = document.getElementById(FIELD_ID);
    if (field instanceof HTMLInputElement) field.select();
  }, [isOpen]);

  const trimmed = text.trim();
  const confirm = () => {
    if (trimmed === "") return;
    onConfirm(trimmed);
    onClose();
  };
  // On the page's body, so that no stacking context of the caller (the header) covers it.
  return createPortal(
    // A click beside the panel does nothing; Escape closes it.
    <Dialog open={isOpen} onOpenChange={() => undefined} onEscape={onClose}>
      <DialogContent onClose={onClose} draggable={false} className="z-[60] w-[500px] max-w-[90vw]">
        <DialogHeader>
          <DialogTitle>{props.title ?? t("header.rename_label")}</DialogTitle>
        </DialogHeader>
        <div className="my-4 flex flex-col gap-2">
          <label htmlFor={FIELD_ID} className="text-sm font-medium text-gray-700">
            {props.label ?? t("header.label_name")}
          </label>
          <Input
            id={FIELD_ID}
            type="text"
            value={text}
            placeholder={props.placeholder ?? t("header.label_name_placeholder")}
            onChange={(event) => setText(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === "Enter") {
                event.preventDefault();
                confirm();
              }
            }}
          />
        </div>
        <DialogFooter>
          <button type="button" onClick={onClose} className="rounded-lg border border-gray-300 px-4 py-2 hover:bg-gray-100">
            {props.cancelButtonText ?? t("header.cancel")}
          </button>
          <button
            type="button"
            disabled={trimmed === ""}
            onClick={confirm}
            className="rounded-lg bg-[#0a84ff] px-4 py-2 text-white hover:bg-blue-600 disabled:cursor-not-allowed disabled:opacity-50"
          >
            {props.confirmButtonText ?? t("header.rename")}
          </button>
        </DialogFooter>
      </DialogContent>
    </Dialog>,
    document.body,
  );
}
