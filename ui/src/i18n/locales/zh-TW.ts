import { languageNameEntries } from "../languages";
import type { PartialTranslationTable } from "./en-US";

// Traditional Chinese. Only the language names so far; every other key shows as the key
// itself until its text is added here.
export const zhTW: PartialTranslationTable = {
  "lang.code": "zh-TW",
  ...languageNameEntries,
};
