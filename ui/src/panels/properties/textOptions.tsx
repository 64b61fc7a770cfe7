// The alignment, transform and wrapping options the text sections offer.
import {
  AlignCenter,
  AlignLeft,
  AlignRight,
  AlignVerticalJustifyCenter,
  AlignVerticalJustifyEnd,
  AlignVerticalJustifyStart,
  Ban,
  CaseLower,
  CaseSensitive,
  CaseUpper,
  WholeWord,
} from "lucide-react";
import type { TranslationKey } from "../../i18n";
import type { ButtonOption } from "./controls";

type Translate = (key: TranslationKey) => string;

export const horizontalAlignOptions = (t: Translate): ButtonOption<string>[] => [
  { value: "left", title: t("font.align_left"), content: <AlignLeft size={18} /> },
  { value: "center", title: t("font.align_center"), content: <AlignCenter size={18} /> },
  { value: "right", title: t("font.align_right"), content: <AlignRight size={18} /> },
];

export const verticalAlignOptions = (t: Translate): ButtonOption<string>[] => [
  { value: "top", title: t("font.align_top"), content: <AlignVerticalJustifyStart size={18} /> },
  { value: "middle", title: t("font.align_middle"), content: <AlignVerticalJustifyCenter size={18} /> },
  { value: "bottom", title: t("font.align_bottom"), content: <AlignVerticalJustifyEnd size={18} /> },
];

export const transformOptions = (t: Translate): ButtonOption<string>[] => [
  { value: "uppercase", title: t("font.uppercase"), content: <CaseUpper size={20} /> },
  { value: "lowercase", title: t("font.lowercase"), content: <CaseLower size={20} /> },
  { value: "capitalize", title: t("font.titlecase"), content: <CaseSensitive size={20} /> },
];

export const wrapOptions = (t: Translate): ButtonOption<string>[] => [
  { value: "none", title: t("font.no_wrap"), content: <Ban size={18} /> },
  { value: "word", title: t("font.wrap_words"), content: <WholeWord size={18} /> },
  { value: "char", title: t("font.wrap_chars"), content: <CaseLower size={18} /> },
];
