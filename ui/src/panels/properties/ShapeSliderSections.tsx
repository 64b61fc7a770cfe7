// The one-slider sections of rectangles (corner radius) and polygons (sides).
import { useI18n, type TranslationKey } from "../../i18n";
import { SectionDivider } from "./controls";
import { PropertySection } from "./PropertySection";
import type { SectionProps } from "./sectionProps";

interface SliderSpec {
  title: TranslationKey;
  label: TranslationKey;
  field: "cornerRadius" | "sides";
  fallback: number;
  unit: string;
  min: number;
  max: number;
}

/** A section of one whole-number slider, button step 1, writing one field. */
function sliderSection({ title, label, field, fallback, unit, min, max }: SliderSpec) {
  return function SliderSection({ generalProps: shape, createSlider }: SectionProps) {
    const { t } = useI18n();
    if (!shape) return null;
    return (
      <>
        <SectionDivider />
        <PropertySection title={t(title)}>
          {createSlider(t(label), Math.round(shape[field] ?? fallback), unit, min, max, 1, 1, (value) => ({ [field]: value }))}
        </PropertySection>
      </>
    );
  };
}

export const CornerSection = sliderSection({ title: "rect.corner_style", label: "rect.corner_radius", field: "cornerRadius", fallback: 0, unit: " px", min: 0, max: 50 });
export const PolygonSection = sliderSection({ title: "polygon.shape_gen", label: "polygon.sides", field: "sides", fallback: 4, unit: "", min: 4, max: 20 });
