// The export dialog: format cards, the resolution, the background switch,
// Cancel and Export. It stays mounted for the page's life and keeps its
// choices while closed.
import { FileCode, FileImage, FileText, type LucideIcon } from "lucide-react";
import { useEffect } from "react";
import { useI18n, type TranslationKey } from "../../i18n";
import { Dialog, DialogContent, DialogFooter, DialogHeader, DialogTitle } from "../../panels/primitives";
import { SwitchButton } from "../SwitchButton";
import { exportDialogStore } from "./exportDialogInstance";

export interface ExportDialogProps {
  isOpen: boolean;
  onClose: () => void;
}

const FORMATS: { value: string; icon: LucideIcon; title: TranslationKey; description: TranslationKey }[] = [
  { value: "png", icon: FileImage, title: "export.png_title", description: "export.png_desc" },
  { value: "pdf", icon: FileText, title: "export.pdf_title", description: "export.pdf_desc" },
  { value: "json", icon: FileCode, title: "export.json_title", description: "export.json_desc" },
];

const DPIS: { value: number; description: TranslationKey }[] = [
  { value: 203, description: "export.dpi_203_desc" },
  { value: 300, description: "export.dpi_300_desc" },
  { value: 600, description: "export.dpi_600_desc" },
];

const choice = (selected: boolean) =>
  `rounded-lg border-2 p-4 text-center transition-colors ${
    selected ? "border-[#0a84ff] bg-blue-50 text-[#0a84ff]" : "border-gray-200 hover:border-gray-300"
  }`;

function FormatCards() {
  const { t } = useI18n();
  const format = exportDialogStore((state) => state.format);
  return (
    <section>
      <h4 className="mb-3 font-medium">{t("export.format")}</h4>
      <div className="grid grid-cols-3 gap-4">
        {FORMATS.map(({ value, icon: Icon, title, description }) => (
          <button
            key={value}
            type="button"
            aria-pressed={format === value}
            className={`${choice(format === value)} flex flex-col items-center gap-2`}
            onClick={() => exportDialogStore.getState().setFormat(value)}
          >
            <Icon size={32} aria-hidden="true" />
            <span className="font-semibold">{t(title)}</span>
            <span className="text-xs text-gray-500">{t(description)}</span>
          </button>
        ))}
      </div>
    </section>
  );
}

function DpiButtons() {
  const { t } = useI18n();
  const dpi = exportDialogStore((state) => state.dpi);
  return (
    <section>
      <h4 className="mb-3 font-medium">{t("export.printer_dpi")}</h4>
      <div className="grid grid-cols-3 gap-4">
        {DPIS.map(({ value, description }) => (
          <button
            key={value}
            type="button"
            aria-pressed={dpi === value}
            className={`${choice(dpi === value)} flex flex-col gap-1`}
            onClick={() => exportDialogStore.getState().setDpi(value)}
          >
            <span className="font-semibold">{value} DPI</span>
            <span className="text-xs text-gray-500">{t(description)}</span>
          </button>
        ))}
      </div>
    </section>
  );
}

function BackgroundSwitch() {
  const { t } = useI18n();
  const on = exportDialogStore((state) => state.includeBackground);
  return (
    <div className="flex items-center justify-between">
      <span id="export-include-bg" className="font-medium">
        {t("export.include_bg")}
      </span>
      <SwitchButton
        checked={on}
        onToggle={() => exportDialogStore.getState().toggleIncludeBackground()}
        labelledBy="export-include-bg"
      />
    </div>
  );
}

export function ExportDialog({ isOpen, onClose }: ExportDialogProps) {
  const { t } = useI18n();
  const exporting = exportDialogStore((state) => state.exporting);
  useEffect(() => exportDialogStore.getState().restoreSettings(), []);
  return (
    // A click on the dimmed background leaves the dialog open; Escape closes it.
    <Dialog open={isOpen} onOpenChange={() => undefined} onEscape={onClose}>
      <DialogContent onClose={onClose} draggable={false} className="w-[750px] max-w-[90vw]">
        <div className="flex max-h-[calc(90vh-3rem)] flex-col">
          <DialogHeader className="border-b border-gray-200 pb-4">
            <DialogTitle>{t("export.title")}</DialogTitle>
          </DialogHeader>
          <div className="flex flex-col gap-6 overflow-y-auto py-4">
            <FormatCards />
            <DpiButtons />
            <BackgroundSwitch />
          </div>
          <DialogFooter className="border-t border-gray-200 pt-4">
            <button type="button" onClick={onClose} className="rounded-lg border border-gray-300 px-4 py-2 hover:bg-gray-100">
              {t("export.cancel")}
            </button>
            <button
              type="button"
              disabled={exporting}
              onClick={() => void exportDialogStore.getState().exportDesign(onClose)}
              className="rounded-lg bg-[#0a84ff] px-4 py-2 text-white hover:bg-blue-600 disabled:cursor-not-allowed disabled:opacity-50"
            >
              {exporting ? t("export.exporting") : t("export.export")}
            </button>
          </DialogFooter>
        </div>
      </DialogContent>
    </Dialog>
  );
}
