import { languageNameEntries } from "../languages";
import type { PartialTranslationTable } from "./en-US";

// Malay. Only the language names so far; every other key shows as the key
// itself until its text is added here.
export const msMY: PartialTranslationTable = {
  "lang.code": "ms-MY",
  ...languageNameEntries,
};
