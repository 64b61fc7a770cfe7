import { languageNameEntries } from "../languages";
import type { PartialTranslationTable } from "./en-US";

// Korean. Only the language names so far; every other key shows as the key
// itself until its text is added here.
export const koKR: PartialTranslationTable = {
  "lang.code": "ko-KR",
  ...languageNameEntries,
};
