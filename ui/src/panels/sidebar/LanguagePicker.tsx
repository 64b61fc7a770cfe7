// The language list: a small modal of the fourteen interface languages,
// each named in its own language. A click beside it or Escape closes it.
import { Check, Languages } from "lucide-react";
import { useRef } from "react";
import { useI18n, type TranslationKey } from "../../i18n";
import { useFocusHold } from "../primitives/focusHold";
import { useKeyLayer } from "../primitives/keyLayers";

export function LanguagePicker({ onClose }: { onClose: () => void }) {
  const { t, lang, setLanguage, getSupportedLanguages } = useI18n();
  useKeyLayer(true, { onEscape: onClose });
  const holdRef = useRef<HTMLDivElement>(null);
  useFocusHold(true, holdRef);
  return (
    <div ref={holdRef} className="fixed inset-0 z-50 flex items-center justify-center bg-black/50" onClick={onClose}>
      <div role="dialog" aria-label={t("sidebar.language")} className="w-72 rounded-2xl bg-white shadow-xl" onClick={(event) => event.stopPropagation()}>
        <div className="flex items-center gap-2 border-b border-gray-100 px-5 py-4">
          <Languages size={18} className="text-blue-600" />
          <span className="font-semibold text-gray-900">{t("sidebar.language")}</span>
        </div>
        <div className="max-h-[70vh] overflow-y-auto p-2">
          {getSupportedLanguages().map(({ code }) => {
            const current = code === lang;
            return (
              <button
                key={code}
                type="button"
                aria-current={current || undefined}
                onClick={() => {
                  setLanguage(code);
                  onClose();
                }}
                className={`flex w-full items-center gap-3 rounded-xl px-3 py-2 text-left text-sm ${
                  current ? "bg-blue-50 text-blue-700" : "text-gray-700 hover:bg-gray-100"
                }`}
              >
                <span className={`rounded px-1.5 py-0.5 text-xs font-bold tracking-wider ${current ? "bg-blue-600 text-white" : "bg-gray-100 text-gray-600"}`}>
                  {code.slice(0, 2).toUpperCase()}
                </span>
                <span className="flex-1">{t(`lang.${code}` as TranslationKey)}</span>
                {current && <Check size={16} />}
              </button>
            );
          })}
        </div>
      </div>
    </div>
  );
}
