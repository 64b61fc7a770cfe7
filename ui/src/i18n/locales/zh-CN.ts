import { languageNameEntries } from "../languages";
import type { PartialTranslationTable } from "./en-US";

// Simplified Chinese. Only the language names so far; every other key shows as the key
// itself until its text is added here.
export const zhCN: PartialTranslationTable = {
  "lang.code": "zh-CN",
  ...languageNameEntries,
};
