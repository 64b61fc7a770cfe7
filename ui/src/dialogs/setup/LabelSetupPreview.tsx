// The set-up dialog's scaled picture of the label with its measures.
import { Circle, Square } from "lucide-react";
import { useI18n } from "../../i18n";
import { captionText, previewBox, type SetupUnit } from "./setupRules";

export interface LabelSetupPreviewProps {
  width: number;
  height: number;
  circle: boolean;
  unit: SetupUnit;
}

export function LabelSetupPreview({ width, height, circle, unit }: LabelSetupPreviewProps) {
  const { t } = useI18n();
  const box = previewBox(width, height, circle, unit);
  const rule = "bg-gray-400";
  return (
    <div className="flex flex-col items-center" data-testid="label-setup-preview">
      <div className="relative" style={{ width: box.width, height: box.height }}>
        <div
          data-testid="label-setup-preview-box"
          className="h-full w-full bg-gradient-to-br from-gray-100 to-gray-200 shadow-inner"
          style={{ border: "2px dashed #94a3b8", borderRadius: circle ? "50%" : 8 }}
        >
          <div className="absolute inset-2 border border-dashed border-gray-500 opacity-20" style={{ borderRadius: circle ? "50%" : 4 }} />
        </div>
        <div className="absolute inset-x-0 flex items-center gap-2" style={{ top: box.height + 32 - 8 }}>
          <div className={`h-px flex-1 ${rule}`} />
          <span className="text-xs whitespace-nowrap text-gray-600">{captionText(width, unit)}</span>
          <div className={`h-px flex-1 ${rule}`} />
        </div>
        <div className="absolute inset-y-0 flex flex-col items-center gap-2" style={{ left: box.width + 40 - 8 }}>
          <div className={`w-px flex-1 ${rule}`} />
          <span className="text-xs whitespace-nowrap text-gray-600" style={{ writingMode: "vertical-rl" }}>
            {captionText(circle ? width : height, unit)}
          </span>
          <div className={`w-px flex-1 ${rule}`} />
        </div>
      </div>
      <div className="flex items-center gap-2 text-sm text-gray-600" style={{ marginTop: 48 }}>
        {circle ? <Circle size={16} /> : <Square size={16} />}
        <span>{t(circle ? "setup.circle_label" : "setup.rectangle_label")}</span>
      </div>
    </div>
  );
}
