// Character and paragraph settings of texts, path texts and the value shown
// under a barcode.
import { AlignVerticalJustifyEnd, Bold, Italic, Strikethrough, Underline } from "lucide-react";
import { useI18n } from "../../i18n";
import { useUiStore } from "../../editor/store/uiStore";
import { familyOptions, sizeOptions } from "../fonts/systemFonts";
import { SelectBox } from "../primitives";
import { ButtonRow, Labelled, SectionDivider, optionButtons, type ButtonOption } from "./controls";
import { PropertySection } from "./PropertySection";
import { allTextKinds, onlyKindWith, type SectionProps, writeToSelection } from "./sectionProps";
import { horizontalAlignOptions, transformOptions, verticalAlignOptions, wrapOptions } from "./textOptions";

export function FontSection(props: SectionProps) {
  const { t } = useI18n();
  const { generalProps: shape, createSlider, createSelectButton, updateShapes, selectedShapes } = props;
  // The barcode's family list is the store's list as it was at this render.
  const families = useUiStore((state) => state.fontFamilies);
  if (!shape) return null;
  const barcode = onlyKindWith(props, "fontFields", "code");
  const text = onlyKindWith(props, "fontFields", "textBox");
  const pathText = onlyKindWith(props, "fontFields", "pathText");
  const textKinds = allTextKinds(props);
  const writeAll = (fields: Record<string, unknown>) => writeToSelection({ selectedShapes, updateShapes }, fields);
  const flag = (field: string, title: string, icon: React.ReactNode) =>
    createSelectButton(icon, title, shape[field] === true, () => ({ [field]: !(shape[field] === true) }));
  const horizontal: ButtonOption<string>[] = horizontalAlignOptions(t);
  if (pathText) horizontal.push({ value: "bottom-center", title: t("font.bottom_center"), content: <AlignVerticalJustifyEnd size={18} /> });

  return (
    <>
      <SectionDivider />
      <PropertySection title={t("font.title")}>
        <div className="flex flex-col gap-4">
          {barcode && (
            <Labelled label={t("font.family")}>
              <SelectBox placement="top" options={familyOptions(families)} value={shape.fontFamily} onChange={(family) => writeAll({ fontFamily: family })} />
            </Labelled>
          )}
          {barcode && (
            <Labelled label={t("font.size")}>
              <SelectBox placement="top" options={sizeOptions()} value={String(shape.fontSize)} onChange={(size) => writeAll({ fontSize: Number(size) })} />
            </Labelled>
          )}
          <ButtonRow label={t("font.attributes")}>
            {flag("bold", t("font.bold"), <Bold size={18} />)}
            {flag("italic", t("font.italic"), <Italic size={18} />)}
            {text && flag("underline", t("font.underline"), <Underline size={18} />)}
            {text && flag("strikethrough", t("font.strikethrough"), <Strikethrough size={18} />)}
          </ButtonRow>
          {textKinds && <ButtonRow label={t("font.h_align")}>{optionButtons(createSelectButton, "horizontalAlign", shape.horizontalAlign, horizontal)}</ButtonRow>}
          {textKinds && (
            <ButtonRow label={t("font.transform")}>{optionButtons(createSelectButton, "textTransform", shape.textTransform, transformOptions(t), "none")}</ButtonRow>
          )}
          {textKinds &&
            createSlider(t("font.letter_spacing"), Math.round(shape.letterSpacing ?? 0), " px", -5, 20, 1, 1, (value) => ({ letterSpacing: value }))}
          {text &&
            createSlider(t("font.line_height"), Math.round((shape.lineHeight ?? 1) * 10) / 10, "", 0.5, 3, 0.1, 0.1, (value) => ({
              lineHeight: Math.round(value * 10) / 10,
            }))}
          {text && <ButtonRow label={t("font.v_align")}>{optionButtons(createSelectButton, "verticalAlign", shape.verticalAlign, verticalAlignOptions(t))}</ButtonRow>}
          {text && <ButtonRow label={t("font.wrapping")}>{optionButtons(createSelectButton, "wrap", shape.wrap, wrapOptions(t))}</ButtonRow>}
        </div>
      </PropertySection>
    </>
  );
}
