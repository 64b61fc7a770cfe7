// The user guide: five questions with their answers and the table of mouse
// and keyboard shortcuts. Only its close button closes it.
import { MousePointer, X } from "lucide-react";
import { ButtonOnlyModal } from "../ButtonOnlyModal";
import { useI18n } from "../../i18n";
import { faqCards, shortcutRows, splitKeyCaption } from "./helpContent";

function KeyCaption({ caption }: { caption: string }) {
  const { lead, afterMouse } = splitKeyCaption(caption);
  return (
    <kbd className="inline-flex shrink-0 items-center gap-1 rounded bg-gray-100 px-2 py-1 font-mono text-sm text-gray-800">
      {lead && <span>{lead}</span>}
      {afterMouse.map((piece, i) => (
        <span key={i} className="inline-flex items-center gap-1">
          <MousePointer size={12} aria-hidden="true" />
          {piece}
        </span>
      ))}
    </kbd>
  );
}

export function ShortcutsHelpDialog({ isOpen, onClose }: { isOpen: boolean; onClose: () => void }) {
  const { t } = useI18n();
  return (
    <ButtonOnlyModal isOpen={isOpen} label={t("help.title")} className="flex max-h-[90vh] w-[800px] max-w-[90vw] flex-col">
      <div className="flex items-center justify-between gap-4 border-b p-4">
        <h2 className="text-xl font-bold text-gray-900">{t("help.title")}</h2>
        <button type="button" aria-label={t("header.close")} onClick={onClose} className="text-gray-500 hover:text-gray-700">
          <X size={24} />
        </button>
      </div>
      <div className="overflow-y-auto px-6 pt-3 pb-4">
        <h3 className="mb-3 text-lg font-semibold text-gray-900">{t("help.faq_title")}</h3>
        <div className="space-y-4">
          {faqCards.map(({ question, answer, tint: [card, questionText, answerText] }) => (
            <div key={question} className={`rounded-lg p-4 ${card}`}>
              <h4 className={`mb-1 font-medium ${questionText}`}>{t(question)}</h4>
              <p className={`text-sm ${answerText}`}>{t(answer)}</p>
            </div>
          ))}
        </div>
        <h3 className="mt-6 mb-3 text-lg font-semibold text-gray-900">{t("help.shortcuts_title")}</h3>
        <div data-testid="shortcut-rows">
          {shortcutRows.map(({ caption, description }) => (
            <div key={caption} className="flex items-center justify-between gap-4 border-b px-2 py-2 last:border-b-0 hover:bg-gray-100">
              <KeyCaption caption={t(caption)} />
              <span className="text-right text-sm text-gray-700">{t(description)}</span>
            </div>
          ))}
        </div>
      </div>
    </ButtonOnlyModal>
  );
}
