import { useMemo } from "react";
import { languageCodes, type LanguageCode } from "./languages";
import type { TranslationKey } from "./locales/en-US";
import { useLanguageStore } from "./languageStore";
import { translationTables } from "./tables";
import { lookupText, translateIn, type TranslationParams } from "./translate";

export interface SupportedLanguage {
  code: LanguageCode;
  name: string;
}

/** Every language in table order, each with the name its own table gives it. */
export function getSupportedLanguages(): SupportedLanguage[] {
  return languageCodes.map((code) => ({
    code,
    name: lookupText(translationTables[code], `lang.${code}`),
  }));
}

/** The current language's text of `key`, for code outside components. */
export function t(key: TranslationKey, params?: TranslationParams): string {
  return translateIn(useLanguageStore.getState().lang, key, params);
}

export interface I18n {
  t: (key: TranslationKey, params?: TranslationParams) => string;
  lang: LanguageCode;
  setLanguage: (code: string) => void;
  getSupportedLanguages: () => SupportedLanguage[];
}

/**
 * Translation for a component: it renders again whenever the page's language
 * changes, and `t` stays the same function while the language does.
 */
export function useI18n(): I18n {
  const lang = useLanguageStore((state) => state.lang);
  const setLanguage = useLanguageStore((state) => state.setLanguage);
  return useMemo(
    () => ({
      t: (key: TranslationKey, params?: TranslationParams) => translateIn(lang, key, params),
      lang,
      setLanguage,
      getSupportedLanguages,
    }),
    [lang, setLanguage],
  );
}
