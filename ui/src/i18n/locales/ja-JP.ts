import { languageNameEntries } from "../languages";
import type { PartialTranslationTable } from "./en-US";

// Japanese. Only the language names so far; every other key shows as the key
// itself until its text is added here.
export const jaJP: PartialTranslationTable = {
  "lang.code": "ja-JP",
  ...languageNameEntries,
};
