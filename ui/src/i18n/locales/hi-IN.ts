import { languageNameEntries } from "../languages";
import type { PartialTranslationTable } from "./en-US";

// Hindi. Only the language names so far; every other key shows as the key
// itself until its text is added here.
export const hiIN: PartialTranslationTable = {
  "lang.code": "hi-IN",
  ...languageNameEntries,
};
