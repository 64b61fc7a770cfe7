import { languageNameEntries } from "../languages";
import type { PartialTranslationTable } from "./en-US";

// Thai. Only the language names so far; every other key shows as the key
// itself until its text is added here.
export const thTH: PartialTranslationTable = {
  "lang.code": "th-TH",
  ...languageNameEntries,
};
