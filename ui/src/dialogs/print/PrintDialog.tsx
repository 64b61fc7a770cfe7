// The print dialog: choices on the left, the preview on the right, Cancel
// and Print below. It stays mounted for the page's life and keeps its state
// while closed.
import { AlertTriangle, Printer } from "lucide-react";
import { useEffect } from "react";
import { useDesignStore } from "../../editor/store/designStore";
import { useI18n } from "../../i18n";
import { Dialog, DialogContent, DialogFooter, DialogHeader, DialogTitle } from "../../panels/primitives";
import { printDialogStore } from "./printDialogInstance";
import { unprintedBand } from "./printDialogStore";
import { payloadLabelSize } from "./printPayload";
import { PrintOptions } from "./PrintOptions";
import { PrintPreview } from "./PrintPreview";
import { bandNoticeParams } from "./unprintedBand";

export interface PrintDialogProps {
  isOpen: boolean;
  onClose: () => void;
}

// Keeps the store in step with the dialog: settings at mount, opening and closing, and the preview.
function usePrintDialogLifecycle(isOpen: boolean) {
  const shapes = useDesignStore((state) => state.shapes);
  const canvasSize = useDesignStore((state) => state.canvasSizePixels);
  const dpi = printDialogStore((state) => state.settings.dpi);
  const settingsLoaded = printDialogStore((state) => state.settingsLoaded);
  useEffect(() => printDialogStore.getState().restoreSettings(), []);
  useEffect(() => printDialogStore.getState().setOpen(isOpen), [isOpen]);
  useEffect(() => {
    if (isOpen && settingsLoaded) printDialogStore.getState().renderPreview();
  }, [isOpen, settingsLoaded, shapes, canvasSize, dpi]);
  // The label's size is the paper's question.
  useEffect(() => {
    if (isOpen) printDialogStore.getState().queryLabelPaper();
  }, [isOpen, canvasSize]);
}

// Before the print: the band of the design the printer leaves unprinted on its paper.
function UnprintedBandNotice() {
  const { t } = useI18n();
  const band = printDialogStore((state) => unprintedBand(state, payloadLabelSize()));
  if (band === null) return null;
  return (
    <div role="status" className="flex items-start gap-2 rounded-lg border border-amber-300 bg-amber-50 px-3 py-2 text-sm text-amber-900">
      <AlertTriangle size={18} className="mt-0.5 shrink-0" />
      <span>{t("print.unprinted_band", bandNoticeParams(band))}</span>
    </div>
  );
}

export function PrintDialog({ isOpen, onClose }: PrintDialogProps) {
  const { t } = useI18n();
  usePrintDialogLifecycle(isOpen);
  const printing = printDialogStore((state) => state.printing);
  const printerName = printDialogStore((state) => state.settings.printerName);
  return (
    // A click beside the dialog leaves it open; Escape closes it.
    <Dialog open={isOpen} onOpenChange={() => undefined} onEscape={onClose}>
      <DialogContent onClose={onClose} draggable={false} className="max-h-[85vh]">
        <div className="flex max-h-[calc(85vh-3rem)] flex-col">
          <DialogHeader className="border-b border-gray-200 pb-4">
            <DialogTitle>{t("print.title")}</DialogTitle>
          </DialogHeader>
          <div className="flex gap-6 overflow-y-auto py-4">
            <PrintOptions />
            <PrintPreview />
          </div>
          <UnprintedBandNotice />
          <DialogFooter className="border-t border-gray-200 pt-4">
            <button type="button" onClick={onClose} className="rounded-lg border border-gray-300 px-4 py-2 hover:bg-gray-100">
              {t("print.cancel")}
            </button>
            <button
              type="button"
              disabled={printerName === "" || printing}
              onClick={() => void printDialogStore.getState().print(onClose)}
              className="flex items-center gap-2 rounded-lg bg-[#0a84ff] px-4 py-2 text-white hover:bg-blue-600 disabled:cursor-not-allowed disabled:opacity-50"
            >
              <Printer size={18} />
              {printing ? t("print.printing") : t("print.print")}
            </button>
          </DialogFooter>
        </div>
      </DialogContent>
    </Dialog>
  );
}
