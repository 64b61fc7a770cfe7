import { languageNameEntries } from "../languages";
import type { PartialTranslationTable } from "./en-US";

// French. Only the language names so far; every other key shows as the key
// itself until its text is added here.
export const frFR: PartialTranslationTable = {
  "lang.code": "fr-FR",
  ...languageNameEntries,
};
