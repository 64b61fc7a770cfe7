export { useI18n, t, getSupportedLanguages, type I18n, type SupportedLanguage } from "./useI18n";
export { useLanguageStore, languageStorageKey } from "./languageStore";
export { languageCodes, defaultLanguage, isLanguageCode, type LanguageCode } from "./languages";
export { translationTables } from "./tables";
export { fillPlaceholders, lookupText, translateIn, type TranslationParams } from "./translate";
export type { TranslationKey, TranslationTable } from "./locales/en-US";
