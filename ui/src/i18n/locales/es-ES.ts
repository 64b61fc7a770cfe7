import { languageNameEntries } from "../languages";
import type { PartialTranslationTable } from "./en-US";

// Spanish. Only the language names so far; every other key shows as the key
// itself until its text is added here.
export const esES: PartialTranslationTable = {
  "lang.code": "es-ES",
  ...languageNameEntries,
};
