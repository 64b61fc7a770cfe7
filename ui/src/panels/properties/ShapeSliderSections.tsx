// The one-slider sections of rectangles (corner radius) and polygons (sides).
import { useI18n } from "../../i18n";
import { SectionDivider } from "./controls";
import { PropertySection } from "./PropertySection";
import type { SectionProps } from "./sectionProps";

export function CornerSection({ generalProps: shape, createSlider }: SectionProps) {
  const { t } = useI18n();
  if (!shape) return null;
  return (
    <>
      <SectionDivider />
      <PropertySection title={t("rect.corner_style")}>
        {createSlider(t("rect.corner_radius"), Math.round(shape.cornerRadius ?? 0), " px", 0, 50, 1, 1, (value) => ({ cornerRadius: value }))}
      </PropertySection>
    </>
  );
}

export function PolygonSection({ generalProps: shape, createSlider }: SectionProps) {
  const { t } = useI18n();
  if (!shape) return null;
  return (
    <>
      <SectionDivider />
      <PropertySection title={t("polygon.shape_gen")}>
        {createSlider(t("polygon.sides"), Math.round(shape.sides ?? 4), "", 4, 20, 1, 1, (value) => ({ sides: value }))}
      </PropertySection>
    </>
  );
}
