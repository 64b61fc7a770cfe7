// The snapping guides on show: view state of the stage, kept apart from the
// stores of the page so that a guide update redraws the guides alone.
import { create } from "zustand";
import type { SnapGuides } from "./snapping";

export const NO_GUIDES: SnapGuides = { vertical: [], horizontal: [] };

export const useGuideStore = create<{ guides: SnapGuides }>()(() => ({ guides: NO_GUIDES }));

const sameLines = (a: readonly number[], b: readonly number[]) => a.length === b.length && a.every((value, i) => value === b[i]);

/** Shows the guides (NO_GUIDES hides them); the same lines as those on show change nothing. */
export function showGuides(guides: SnapGuides): void {
  const shown = useGuideStore.getState().guides;
  if (sameLines(shown.vertical, guides.vertical) && sameLines(shown.horizontal, guides.horizontal)) return;
  useGuideStore.setState({ guides });
}
