// Format, flat form and the shown value of barcodes, with a notice when the
// value does not fit the format (the format's own encoder decides).
import { AlignCenter, AlignLeft, AlignRight } from "lucide-react";
import { isBarcodeValueValid } from "../../editor/shapes/codes/barcodeEncoders";
import { shapeText } from "../../editor/model/shapeText";
import { useI18n } from "../../i18n";
import { CheckRow, SelectBox } from "../primitives";
import { barcodeFormatOptions, formatHelp, shownFormatName } from "./barcodeFormats";
import { ButtonRow, Labelled, SectionDivider, optionButtons } from "./controls";
import { PropertySection } from "./PropertySection";
import { type SectionProps, writeToSelection } from "./sectionProps";

function InvalidValueNotice({ format }: { format: unknown }) {
  const { t } = useI18n();
  const help = formatHelp(format);
  return (
    <div role="alert" className="space-y-1 rounded bg-red-50 p-3 text-sm text-red-800">
      <div className="mb-3 font-bold">{t("barcode.invalid", { format: shownFormatName(format) })}</div>
      {help && <div>{t(help.message)}</div>}
      {help && <div className="mb-2">{t("barcode.example", { value: help.example })}</div>}
      <div className="border-t border-red-200 pt-2 text-xs">{t("barcode.correct_value")}</div>
    </div>
  );
}

export function BarcodeSection({ generalProps: shape, selectedShapes, updateShapes, createSlider, createSelectButton }: SectionProps) {
  const { t } = useI18n();
  if (!shape) return null;
  const writeAll = (fields: Record<string, unknown>) => writeToSelection({ selectedShapes, updateShapes }, fields);
  const aligns = [
    { value: "left", title: t("barcode.left"), content: <AlignLeft size={18} /> },
    { value: "center", title: t("barcode.center"), content: <AlignCenter size={18} /> },
    { value: "right", title: t("barcode.right"), content: <AlignRight size={18} /> },
  ];
  return (
    <>
      <SectionDivider />
      <PropertySection title={t("barcode.title")}>
        <div className="flex flex-col gap-4">
          {!isBarcodeValueValid(shape.format, shapeText(shape)) && <InvalidValueNotice format={shape.format} />}
          <Labelled label={t("barcode.format")}>
            <SelectBox options={barcodeFormatOptions()} value={shape.format} onChange={(format) => writeAll({ format })} />
          </Labelled>
          {(shape.format === "EAN13" || shape.format === "EAN8") && (
            <CheckRow id="flatEnabled" label={t("barcode.flat")} checked={shape.flat === true} onChange={(flat) => writeAll({ flat })} />
          )}
          <CheckRow
            id="displayValueEnabled"
            label={t("barcode.display_value")}
            checked={shape.displayValue === true}
            onChange={(displayValue) => writeAll({ displayValue })}
          />
          {shape.displayValue === true && (
            <>
              {createSlider(t("barcode.value_margin"), Math.round(shape.textMargin ?? 0), " px", 0, 30, 1, 5, (value) => ({ textMargin: value }))}
              <ButtonRow label={t("barcode.value_align")}>{optionButtons(createSelectButton, "textAlign", shape.textAlign, aligns)}</ButtonRow>
            </>
          )}
        </div>
      </PropertySection>
    </>
  );
}
