// The snapping guides on show: view state of the stage, kept apart from the
// stores of the page so that a guide update redraws the guides alone.
import { create } from "zustand";
import type { SnapGuides } from "./snapping";

export const NO_GUIDES: SnapGuides = { vertical: [], horizontal: [] };

export const useGuideStore = create<{ guides: SnapGuides }>()(() => ({ guides: NO_GUIDES }));

/** Shows the guides (NO_GUIDES hides them). */
export function showGuides(guides: SnapGuides): void {
  useGuideStore.setState({ guides });
}
