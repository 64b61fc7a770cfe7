// The set-up dialog's quick-size chips for the width and, unless the label
// is round, the height.
import { useI18n } from "../../i18n";
import { chipText, isChipActive, QUICK_SIZES, type SetupUnit } from "./setupRules";

export interface QuickSizesProps {
  unit: SetupUnit;
  width: number;
  height: number;
  circle: boolean;
  onWidth: (value: number) => void;
  onHeight: (value: number) => void;
}

function ChipRow({ caption, presets, value, unit, onPick }: { caption: string; presets: number[]; value: number; unit: SetupUnit; onPick: (v: number) => void }) {
  return (
    <div className="mb-3">
      <p className="mb-2 text-xs text-gray-500">{caption}</p>
      <div className="flex flex-wrap gap-2" role="group" aria-label={caption}>
        {presets.map((preset) => (
          <button
            key={preset}
            type="button"
            aria-pressed={isChipActive(preset, value)}
            onClick={() => onPick(preset)}
            className={`rounded-full border px-3 py-1 text-xs ${
              isChipActive(preset, value) ? "border-blue-600 bg-blue-600 text-white" : "border-gray-300 text-gray-700 hover:bg-gray-100"
            }`}
          >
            {chipText(preset, unit)}
          </button>
        ))}
      </div>
    </div>
  );
}

export function QuickSizes({ unit, width, height, circle, onWidth, onHeight }: QuickSizesProps) {
  const { t } = useI18n();
  const sizes = QUICK_SIZES[unit];
  return (
    <section className="px-6">
      <h4 className="mb-3 text-xs font-semibold tracking-wide text-gray-500 uppercase">{t("setup.quick_sizes")}</h4>
      <ChipRow caption={t("setup.width_presets")} presets={sizes.widths} value={width} unit={unit} onPick={onWidth} />
      {!circle && <ChipRow caption={t("setup.height_presets")} presets={sizes.heights} value={height} unit={unit} onPick={onHeight} />}
    </section>
  );
}
