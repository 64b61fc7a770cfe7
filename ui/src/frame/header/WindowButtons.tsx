// The frameless window's own minimise, maximise or restore, and close
// buttons at the right end of the header.
import { X } from "lucide-react";
import { useI18n } from "../../i18n";
import type { WindowControls } from "./useWindowControls";

const GLYPH = { width: 12, height: 12, viewBox: "0 0 16 16", fill: "none", stroke: "currentColor", strokeWidth: 1 };

function MinimiseGlyph() {
  return (
    <svg {...GLYPH} aria-hidden="true">
      <line x1="3.5" y1="7.5" x2="12.5" y2="7.5" />
    </svg>
  );
}

function MaximiseGlyph({ maximised }: { maximised: boolean }) {
  return (
    <svg {...GLYPH} aria-hidden="true">
      {maximised ? (
        <>
          <rect x="3.5" y="5.5" width="7" height="7" />
          <path d="M5.5 5.5 V3.5 H12.5 V10.5 H10.5" />
        </>
      ) : (
        <rect x="3.5" y="3.5" width="9" height="9" />
      )}
    </svg>
  );
}

export function WindowButtons({ controls }: { controls: WindowControls }) {
  const { t } = useI18n();
  const base = "no-drag flex h-8 w-10 items-center justify-center text-gray-500";
  const button = `${base} hover:bg-gray-100`;
  const maximiseText = t(controls.maximised ? "header.restore" : "header.maximize");
  return (
    <>
      <div className="mx-2 h-6 w-px bg-gray-200" />
      <div className="flex items-center">
        <button type="button" className={button} title={t("header.minimize")} aria-label={t("header.minimize")} onClick={controls.minimise}>
          <MinimiseGlyph />
        </button>
        <button type="button" className={button} title={maximiseText} aria-label={maximiseText} onClick={controls.toggleMaximise}>
          <MaximiseGlyph maximised={controls.maximised} />
        </button>
        <button type="button" className={`${base} hover:bg-red-600 hover:text-white`} title={t("header.close")} aria-label={t("header.close")} onClick={controls.close}>
          <X size={14} />
        </button>
      </div>
    </>
  );
}
