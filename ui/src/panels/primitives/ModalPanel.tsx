// The frame of the picker and the import dialog: a dimmed page, a panel of
// 800 px at most 90 % of the window, a header with the title and a close
// button. Only that button closes it; a click on the dimmed page and Escape
// do nothing.
import { X } from "lucide-react";
import type { ReactNode } from "react";
import { useI18n } from "../../i18n";
import { Dialog } from "./Dialog";
import { LAST_FOR_FIRST_FOCUS } from "./focusHold";

const ignoreClose = () => {};

export function ModalPanel({ open, title, onClose, testId, children }: { open: boolean; title: string; onClose: () => void; testId: string; children: ReactNode }) {
  const { t } = useI18n();
  return (
    <Dialog open={open} onOpenChange={ignoreClose} dismissible={false}>
      <div role="dialog" aria-label={title} data-testid={testId} className="flex max-h-[90vh] w-[800px] max-w-[90vw] flex-col rounded-lg bg-white shadow-xl">
        <div className="flex items-center justify-between border-b border-gray-200 p-4">
          <h2 className="text-xl font-bold text-gray-800">{title}</h2>
          <button type="button" aria-label={t("header.close")} {...{ [LAST_FOR_FIRST_FOCUS]: "" }} className="text-gray-500 hover:text-gray-700" onClick={onClose}>
            <X size={24} />
          </button>
        </div>
        {children}
      </div>
    </Dialog>
  );
}
