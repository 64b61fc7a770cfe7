import { languageNameEntries } from "../languages";
import type { PartialTranslationTable } from "./en-US";

// Indonesian. Only the language names so far; every other key shows as the key
// itself until its text is added here.
export const idID: PartialTranslationTable = {
  "lang.code": "id-ID",
  ...languageNameEntries,
};
