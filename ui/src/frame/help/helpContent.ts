// What the user guide shows: its questions and the shortcut rows, and how a
// key caption with mouse markers is read.
import type { TranslationKey } from "../../i18n";

export const MOUSE_MARKER = "[MOUSE]";

/** Question and answer keys with the card's tint (background, question, answer), in the order shown. */
export const faqCards: { question: TranslationKey; answer: TranslationKey; tint: [string, string, string] }[] = [
  { question: "help.faq_q1", answer: "help.faq_a1", tint: ["bg-blue-50", "text-blue-900", "text-blue-800"] },
  { question: "help.faq_q2", answer: "help.faq_a2", tint: ["bg-green-50", "text-green-900", "text-green-800"] },
  { question: "help.faq_q3", answer: "help.faq_a3", tint: ["bg-yellow-50", "text-yellow-900", "text-yellow-800"] },
  { question: "help.faq_q4", answer: "help.faq_a4", tint: ["bg-purple-50", "text-purple-900", "text-purple-800"] },
  { question: "help.faq_q5", answer: "help.faq_a5", tint: ["bg-red-50", "text-red-900", "text-red-800"] },
];

const shortcutNames = [
  "scroll",
  "drag",
  "click",
  "shift_click",
  "delete",
  "escape",
  "ctrl_a",
  "ctrl_x",
  "ctrl_c",
  "ctrl_v",
  "ctrl_br",
  "ctrl_fr",
  "alt_ctrl_br",
  "alt_ctrl_fr",
  "arrow",
  "shift_arrow",
  "ctrl_z",
  "ctrl_y",
  "ctrl_slash",
] as const;

/** The shortcut rows: the key caption's key and the description's key. */
export const shortcutRows = shortcutNames.map((name) => ({
  caption: `help.key_${name}` as TranslationKey,
  description: `help.shortcut_${name}` as TranslationKey,
}));

/**
 * A caption split at its mouse markers: the text before the first marker,
 * and the text after each marker (each shown behind a pointer icon).
 */
export function splitKeyCaption(caption: string): { lead: string; afterMouse: string[] } {
  const [lead, ...rest] = caption.split(MOUSE_MARKER);
  return { lead: lead.trim(), afterMouse: rest.map((piece) => piece.trim()) };
}
