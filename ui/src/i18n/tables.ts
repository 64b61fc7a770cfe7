import type { LanguageCode } from "./languages";
import { enUS, type TranslationTable } from "./locales/en-US";
import { zhCN } from "./locales/zh-CN";
import { frFR } from "./locales/fr-FR";
import { zhTW } from "./locales/zh-TW";
import { esES } from "./locales/es-ES";
import { jaJP } from "./locales/ja-JP";
import { koKR } from "./locales/ko-KR";
import { deDE } from "./locales/de-DE";
import { ptPT } from "./locales/pt-PT";
import { viVN } from "./locales/vi-VN";
import { thTH } from "./locales/th-TH";
import { msMY } from "./locales/ms-MY";
import { hiIN } from "./locales/hi-IN";
import { idID } from "./locales/id-ID";

/** Every table of the page, keyed by language code, in the order of the language list. */
export const translationTables: Record<LanguageCode, TranslationTable> = {
  "en-US": enUS,
  "zh-CN": zhCN,
  "fr-FR": frFR,
  "zh-TW": zhTW,
  "es-ES": esES,
  "ja-JP": jaJP,
  "ko-KR": koKR,
  "de-DE": deDE,
  "pt-PT": ptPT,
  "vi-VN": viVN,
  "th-TH": thTH,
  "ms-MY": msMY,
  "hi-IN": hiIN,
  "id-ID": idID,
};
