import { languageNameEntries } from "../languages";
import type { PartialTranslationTable } from "./en-US";

// German. Only the language names so far; every other key shows as the key
// itself until its text is added here.
export const deDE: PartialTranslationTable = {
  "lang.code": "de-DE",
  ...languageNameEntries,
};
