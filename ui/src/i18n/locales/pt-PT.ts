import { languageNameEntries } from "../languages";
import type { PartialTranslationTable } from "./en-US";

// Portuguese. Only the language names so far; every other key shows as the key
// itself until its text is added here.
export const ptPT: PartialTranslationTable = {
  "lang.code": "pt-PT",
  ...languageNameEntries,
};
