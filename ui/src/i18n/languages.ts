import { enUS } from "./locales/en-US";

/** The languages the page offers, in the order of the language list. */
export const languageCodes = [
  "en-US",
  "zh-CN",
  "fr-FR",
  "zh-TW",
  "es-ES",
  "ja-JP",
  "ko-KR",
  "de-DE",
  "pt-PT",
  "vi-VN",
  "th-TH",
  "ms-MY",
  "hi-IN",
  "id-ID",
] as const;

export type LanguageCode = (typeof languageCodes)[number];

export const defaultLanguage: LanguageCode = "en-US";

/** True when `code` names one of the page's tables. */
export function isLanguageCode(code: unknown): code is LanguageCode {
  return typeof code === "string" && (languageCodes as readonly string[]).includes(code);
}

type LanguageNameKey = `lang.${LanguageCode}`;

// Each language is shown by its own name in every table, so these entries are
// the same everywhere; the English table holds them once.
export const languageNameEntries = Object.fromEntries(
  languageCodes.map((code) => [`lang.${code}`, enUS[`lang.${code}`]]),
) as Record<LanguageNameKey, string>;
