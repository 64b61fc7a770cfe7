// The path a path text follows: circle or wave, the wave's cycles and the offset.
import { AudioWaveform, LoaderCircle } from "lucide-react";
import { useI18n } from "../../i18n";
import { ButtonRow, SectionDivider, optionButtons } from "./controls";
import { PropertySection } from "./PropertySection";
import type { SectionProps } from "./sectionProps";

export function PathTextSection({ generalProps: shape, createSlider, createSelectButton }: SectionProps) {
  const { t } = useI18n();
  if (!shape) return null;
  const wave = shape.pathStyle === "wave";
  const paths = [
    { value: "circle", title: t("pathtext.circle"), content: <LoaderCircle size={18} /> },
    { value: "wave", title: t("pathtext.wave"), content: <AudioWaveform size={18} /> },
  ];
  const offset = Math.round(shape.pathOffset ?? 0);
  return (
    <>
      <SectionDivider />
      <PropertySection title={t("pathtext.title")}>
        <div className="flex flex-col gap-4">
          <ButtonRow label={t("pathtext.path_type")}>{optionButtons(createSelectButton, "pathStyle", shape.pathStyle, paths)}</ButtonRow>
          {wave &&
            createSlider(t("pathtext.wave_cycles"), Math.round(shape.pathStyleWaveCycles ?? 1), "", 1, 15, 1, 1, (value) => ({ pathStyleWaveCycles: value }))}
          {wave
            ? createSlider(t("pathtext.path_offset"), offset, " px", 0, 50, 1, 5, (value) => ({ pathOffset: value }))
            : createSlider(t("pathtext.path_offset"), offset, " px", -100, 100, 1, 10, (value) => ({ pathOffset: value }))}
        </div>
      </PropertySection>
    </>
  );
}
