// The error-correction level of QR codes.
import { useI18n, type TranslationKey } from "../../i18n";
import { ButtonRow, SectionDivider, optionButtons } from "./controls";
import { PropertySection } from "./PropertySection";
import type { SectionProps } from "./sectionProps";

const levels: readonly { level: string; title: TranslationKey; percent: number }[] = [
  { level: "L", title: "qrcode.low", percent: 7 },
  { level: "M", title: "qrcode.medium", percent: 15 },
  { level: "Q", title: "qrcode.quartile", percent: 25 },
  { level: "H", title: "qrcode.high", percent: 30 },
];

export function QrCodeSection({ generalProps: shape, createSelectButton }: SectionProps) {
  const { t } = useI18n();
  if (!shape) return null;
  const current = levels.find((entry) => entry.level === shape.level);
  const options = levels.map((entry) => ({ value: entry.level, title: t(entry.title), content: entry.level }));
  return (
    <>
      <SectionDivider />
      <PropertySection title={t("qrcode.title")}>
        <ButtonRow label={t("qrcode.error_correction")}>{optionButtons(createSelectButton, "level", shape.level, options)}</ButtonRow>
        {current && <p className="mt-3 text-sm text-gray-500">{t("qrcode.correction_approx", { n: current.percent })}</p>}
      </PropertySection>
    </>
  );
}
