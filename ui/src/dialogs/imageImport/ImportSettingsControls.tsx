// The import's controls below the two panes: Reset Crop, the threshold row
// and the four check boxes.
import { ChevronLeft, ChevronRight } from "lucide-react";
import { useI18n, type TranslationKey } from "../../i18n";
import { CheckRow } from "../../panels/primitives";
import { steppedThreshold, thresholdPercent, type ImageProcessorSettings } from "./imageSettings";

type Flag = "invertColor" | "makeWhiteTransparent" | "smoothEdges" | "removeWhitespace";

const FLAGS: readonly (readonly [Flag, TranslationKey])[] = [
  ["invertColor", "image_proc.invert"],
  ["makeWhiteTransparent", "image_proc.white_transparent"],
  ["smoothEdges", "image_proc.smooth"],
  ["removeWhitespace", "image_proc.remove_whitespace"],
];

interface ImportSettingsControlsProps {
  settings: ImageProcessorSettings;
  onChange: (settings: ImageProcessorSettings) => void;
  canResetCrop: boolean;
  onResetCrop: () => void;
}

export function ImportSettingsControls({ settings, onChange, canResetCrop, onResetCrop }: ImportSettingsControlsProps) {
  const { t } = useI18n();
  const setThreshold = (threshold: number) => onChange({ ...settings, threshold });
  const arrow = "rounded p-1 text-gray-500 hover:bg-gray-100";
  return (
    <div className="flex flex-col gap-3">
      <div>
        <button type="button" disabled={!canResetCrop} onClick={onResetCrop} className="rounded bg-gray-100 px-3 py-1 text-sm text-gray-700 hover:bg-gray-200 disabled:cursor-not-allowed disabled:opacity-50">
          {t("image_proc.reset_crop")}
        </button>
      </div>
      <div>
        <div className="flex justify-between text-sm">
          <span>{t("image_proc.threshold")}</span>
          <span data-testid="threshold-percent">{thresholdPercent(settings.threshold)}</span>
        </div>
        <div className="flex items-center gap-1">
          <button type="button" className={arrow} title={t("image_proc.decrease_threshold")} aria-label={t("image_proc.decrease_threshold")} onClick={() => setThreshold(steppedThreshold(settings.threshold, -1))}>
            <ChevronLeft size={16} />
          </button>
          <input type="range" className="flex-1" min="0" max="255" step="1" aria-label={t("image_proc.threshold")} value={settings.threshold} onChange={(event) => setThreshold(Number(event.target.value))} />
          <button type="button" className={arrow} title={t("image_proc.increase_threshold")} aria-label={t("image_proc.increase_threshold")} onClick={() => setThreshold(steppedThreshold(settings.threshold, 1))}>
            <ChevronRight size={16} />
          </button>
        </div>
      </div>
      <div className="flex flex-wrap gap-4">
        {FLAGS.map(([flag, key]) => (
          <CheckRow key={flag} id={flag} label={t(key)} checked={settings[flag]} onChange={(checked) => onChange({ ...settings, [flag]: checked })} />
        ))}
      </div>
    </div>
  );
}
