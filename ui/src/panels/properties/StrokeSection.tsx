// The cap and arrow of lines and the dash pattern of any outlined shape.
import { Fragment } from "react";
import { useI18n } from "../../i18n";
import { CheckRow } from "../primitives";
import { ButtonRow, SectionDivider } from "./controls";
import { PropertySection } from "./PropertySection";
import { onlyKindWith, type SectionProps, writeToSelection } from "./sectionProps";

const lineCaps = [
  ["square", "stroke.square"],
  ["butt", "stroke.capped"],
  ["round", "stroke.round"],
] as const;

/** A dash length as the slider shows it: 1 decimal, no trailing zero. */
export const shownDash = (dash: unknown) => Math.round((Array.isArray(dash) && typeof dash[0] === "number" ? dash[0] : 0) * 10) / 10;

export function StrokeSection(props: SectionProps) {
  const { t } = useI18n();
  const { generalProps: shape, createSlider, createSelectButton, selectedShapes, updateShapes } = props;
  if (!shape) return null;
  const lines = onlyKindWith(props, "strokeEnds");
  const writeAll = (fields: Record<string, unknown>) => writeToSelection({ selectedShapes, updateShapes }, fields);
  return (
    <>
      <SectionDivider />
      <PropertySection title={t("stroke.title")}>
        <div className="flex flex-col gap-4">
          {lines && (
            <ButtonRow label={t("stroke.line_cap")}>
              {lineCaps.map(([cap, key]) => (
                <Fragment key={cap}>{createSelectButton(t(key), t(key), shape.lineCap === cap, () => ({ lineCap: cap }))}</Fragment>
              ))}
            </ButtonRow>
          )}
          {lines && <CheckRow id="arrowEnabled" label={t("stroke.arrow")} checked={shape.hasArrow === true} onChange={(on) => writeAll({ hasArrow: on })} />}
          {lines &&
            shape.hasArrow === true &&
            createSlider(t("stroke.arrow_size"), Math.round(shape.arrowSize ?? 1), " px", 1, 30, 1, 1, (value) => ({ arrowSize: value }))}
          <CheckRow id="dashEnabled" label={t("stroke.dash")} checked={shape.hasStrokeDash === true} onChange={(on) => writeAll({ hasStrokeDash: on })} />
          {shape.hasStrokeDash === true &&
            createSlider(t("stroke.dash_size"), shownDash(shape.strokeDash), " px", 1, 25, 0.5, 1, (value) => ({ strokeDash: [value, value] }))}
        </div>
      </PropertySection>
    </>
  );
}
