// The question asked before unsaved changes would be left behind.
import { AlertTriangle } from "lucide-react";
import { createPortal } from "react-dom";
import { useI18n } from "../../i18n";
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from "../../panels/primitives";
import { saveFlow } from "./saveFlowInstance";

export function UnsavedChangesPrompt() {
  const { t } = useI18n();
  const isOpen = saveFlow((state) => state.isPromptOpen);
  const { cancelPrompt, dontSave, saveAndContinue } = saveFlow.getState();
  const button = "rounded-lg border border-gray-300 px-4 py-2 hover:bg-gray-100";
  // On the page's body, above the header that mounts it.
  return createPortal(
    <Dialog open={isOpen} onOpenChange={() => undefined} onEscape={cancelPrompt}>
      <DialogContent onClose={cancelPrompt} draggable={false} className="w-[460px] max-w-[90vw]">
        <DialogHeader className="items-center text-center sm:text-center">
          <AlertTriangle size={48} className="text-orange-500" aria-hidden="true" />
          <DialogTitle>{t("save.unsaved_title")}</DialogTitle>
          <DialogDescription>{t("save.unsaved_msg")}</DialogDescription>
        </DialogHeader>
        <DialogFooter className="mt-6 justify-center">
          <button type="button" className={button} onClick={() => void dontSave()}>
            {t("save.dont_save")}
          </button>
          <button type="button" className={button} onClick={cancelPrompt}>
            {t("save.cancel")}
          </button>
          <button
            type="button"
            className="rounded-lg bg-[#0a84ff] px-4 py-2 font-medium text-white hover:bg-blue-600"
            onClick={() => void saveAndContinue()}
          >
            {t("save.save_continue")}
          </button>
        </DialogFooter>
      </DialogContent>
    </Dialog>,
    document.body,
  );
}
