import type { LanguageCode } from "./languages";
import type { TranslationKey } from "./locales/en-US";
import { translationTables } from "./tables";

/** Values for the placeholders of a text, by placeholder name. */
export type TranslationParams = Record<string, string | number | boolean | null | undefined>;

/** The text of `key` in `table`; a missing or empty entry gives the key itself. */
export function lookupText(table: Readonly<Record<string, string | undefined>>, key: string): string {
  const text = table[key];
  return text ? text : key;
}

// Regular-expression source that matches `name` literally.
function escapeForPattern(name: string): string {
  return name.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

/**
 * Fills the placeholders `{name}`, `{{name}}`, `{{name}` and `{name}}` of
 * `text` with the parameters' values. All names are replaced in one pass, so a
 * value is inserted exactly as given: braces or "$&" in a value are never read
 * as placeholders or replacement patterns. Placeholders without a parameter
 * stay as written; parameters without a placeholder are ignored.
 */
export function fillPlaceholders(text: string, params?: TranslationParams): string {
  if (!params) return text;
  const names = Object.keys(params);
  if (names.length === 0) return text;
  // The optional second braces are greedy, so "{{name}}" is taken whole
  // rather than leaving a brace on each side.
  const pattern = new RegExp(`\\{\\{?(${names.map(escapeForPattern).join("|")})\\}\\}?`, "g");
  return text.replace(pattern, (_match, name: string) => String(params[name]));
}

/** The text of `key` in the table of `lang`, with its placeholders filled. */
export function translateIn(lang: LanguageCode, key: TranslationKey, params?: TranslationParams): string {
  return fillPlaceholders(lookupText(translationTables[lang], key), params);
}
