// The about box: logo, product name, version, features, the rights line and
// the link to the product's site. Only its close button closes it. Besides
// the page's own dark theme it follows the system's dark preference.
import { X } from "lucide-react";
import { ButtonOnlyModal } from "../ButtonOnlyModal";
import { useI18n, type TranslationKey } from "../../i18n";
import { PRODUCT_NAME, PRODUCT_SITE_HOST, openProductSite, rightsLine, versionLine } from "./productInfo";

const features: TranslationKey[] = ["about.feature1", "about.feature2", "about.feature3", "about.feature4"];

export function AboutDialog({ isOpen, onClose }: { isOpen: boolean; onClose: () => void }) {
  const { t } = useI18n();
  return (
    <ButtonOnlyModal isOpen={isOpen} label={PRODUCT_NAME} className="relative w-[min(448px,calc(100vw-32px))] p-6 dark:bg-gray-800">
      <button
        type="button"
        aria-label={t("header.close")}
        onClick={onClose}
        className="absolute top-4 right-4 text-gray-400 hover:text-gray-600 dark:hover:text-gray-200"
      >
        <X size={20} />
      </button>
      <div className="flex flex-col items-center text-center">
        <div className="mb-4 h-20 w-20 p-1">
          <img src="/logo.png" alt="Logo" className="h-full w-full object-cover" />
        </div>
        <h2 className="mb-2 text-2xl font-bold text-gray-900 dark:text-white">{PRODUCT_NAME}</h2>
        <p data-testid="about-version" className="mb-4 text-gray-600 dark:text-gray-300">
          {versionLine(t("about.version"))}
        </p>
        <div className="mb-4 w-full text-left">
          <h3 className="mb-2 font-semibold text-gray-800 dark:text-gray-200">{t("about.features")}</h3>
          <ul className="list-inside list-disc space-y-1 text-sm text-gray-600 dark:text-gray-300">
            {features.map((key) => (
              <li key={key}>{t(key)}</li>
            ))}
          </ul>
        </div>
        <div className="w-full border-t border-gray-200 pt-4 text-sm text-gray-500 dark:border-gray-700 dark:text-gray-400">
          <p>{rightsLine(t("about.copyright"))}</p>
          <button
            type="button"
            onClick={() => void openProductSite()}
            className="mt-1 text-blue-600 underline hover:no-underline dark:text-blue-400"
          >
            {PRODUCT_SITE_HOST}
          </button>
        </div>
      </div>
    </ButtonOnlyModal>
  );
}
