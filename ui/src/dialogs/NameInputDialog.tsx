// A small dialog asking for one name: confirmed with the button or Enter
// once the trimmed text is not empty; Escape and Cancel close it.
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

export function NameInputDialog({
  isOpen,
  onClose,
  onConfirm,
  title,
  label,
  placeholder,
  initialValue = "",
  confirmButtonText,
  cancelButtonText,
}: NameInputDialogProps) {
  const { t } = useI18n();
  const [value, setValue] = useState(initialValue);
  useEffect(() => setValue(initialValue), [initialValue, isOpen]);
  if (!isOpen) return null;

  const trimmed = value.trim();
  const confirm = () => {
    if (!trimmed) return;
    onConfirm(trimmed);
    onClose();
  };
  return createPortal(
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent onClose={onClose} draggable={false} className="w-[500px] max-w-full">
        <DialogHeader>
          <DialogTitle>{title ?? t("header.rename_label")}</DialogTitle>
        </DialogHeader>
        <div className="my-4">
          <label htmlFor="name-input-dialog-field" className="mb-2 block text-sm text-gray-700">
            {label ?? t("header.label_name")}
          </label>
          <Input
            id="name-input-dialog-field"
            autoFocus
            value={value}
            placeholder={placeholder ?? t("header.label_name_placeholder")}
            onChange={(event) => setValue(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === "Enter") confirm();
            }}
          />
        </div>
        <DialogFooter>
          <button type="button" onClick={onClose} className="rounded-lg border border-gray-300 bg-white px-4 py-2 text-sm text-gray-700 hover:bg-gray-100">
            {cancelButtonText ?? t("header.cancel")}
          </button>
          <button
            type="button"
            disabled={!trimmed}
            onClick={confirm}
            className="rounded-lg bg-blue-600 px-4 py-2 text-sm text-white hover:bg-blue-700 disabled:cursor-not-allowed disabled:bg-gray-300"
          >
            {confirmButtonText ?? t("header.rename")}
          </button>
        </DialogFooter>
      </DialogContent>
    </Dialog>,
    document.body,
  );
}
