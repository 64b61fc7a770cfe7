// The print dialog's right column: the picture that a print sends.
import { Loader2 } from "lucide-react";
import { useI18n } from "../../i18n";
import { printDialogStore } from "./printDialogInstance";

export function PrintPreview() {
  const { t } = useI18n();
  const rendering = printDialogStore((state) => state.rendering);
  const preview = printDialogStore((state) => state.preview);
  return (
    <div className="flex min-h-[400px] w-[350px] shrink-0 items-center justify-center rounded-lg border border-gray-200 bg-gray-100 p-4">
      {rendering ? (
        <div className="flex flex-col items-center gap-2 text-gray-500">
          <Loader2 size={32} className="animate-spin" />
          <span>{t("print.generating_preview")}</span>
        </div>
      ) : preview ? (
        <img
          src={preview}
          alt={t("print.title")}
          data-testid="print-preview"
          className="border border-gray-300 bg-white object-contain"
          // Within the frame's least height (400 px less its padding and border) as well, so a tall label's picture
          // does not stretch the frame past the dialog's height.
          style={{ maxWidth: "100%", maxHeight: "min(60vh, calc(400px - 2rem - 2px))" }}
        />
      ) : (
        <span className="text-gray-500">{t("print.no_preview")}</span>
      )}
    </div>
  );
}
