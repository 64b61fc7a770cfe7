import { languageNameEntries } from "../languages";
import type { PartialTranslationTable } from "./en-US";

// Vietnamese. Only the language names so far; every other key shows as the key
// itself until its text is added here.
export const viVN: PartialTranslationTable = {
  "lang.code": "vi-VN",
  ...languageNameEntries,
};
