// The save logic's state for the page's whole life: the save name dialog,
// the unsaved-changes prompt with the action that waits for the user's
// choice, and the save itself. The commands, the thumbnail, the document and
// the message boxes come in as dependencies.
import { create } from "zustand";
import { labelGlobals } from "../../editor/model/labelGlobals";
import type { Shape } from "../../editor/model/shape";
import { savedShapes, stageJsonText, type StageSize } from "../../editor/model/stageJson";
import { t } from "../../i18n";
import { failureText } from "../failureText";
import {
  buildLabelDescription,
  defaultLabelName,
  generateDesignKey,
  isShapeSizeName,
  labelRowFields,
  sameDesign,
  takeDesignSnapshot,
} from "./labelNaming";

export type WaitingAction = () => unknown;

export interface SaveDeps {
  invoke: (command: string, args: Record<string, unknown>) => Promise<unknown>;
  /** Why the canvas cannot be saved ("Stage is not found!", "Layer is not found!"), or null. */
  canvasProblem: () => string | null;
  /**
   * The 200 px wide thumbnail of the shapes as a PNG data URL; throws when it cannot be drawn. Sliced: drawn
   * in slices with the page answering between them, else at once.
   */
  renderThumbnail: (shapes: readonly Shape[], size: StageSize, sliced: boolean) => string | Promise<string>;
  /** The open document; `loadCount` changes when another design replaces it. */
  document: () => { shapes: Shape[]; canvasSizePixels: StageSize; loadCount: number };
  markDesignAsSaved: () => void;
  showError: (title: string, message: string) => void;
  showSuccessToast: (text: string) => void;
  /** Moves the page to a URL. */
  setLocation: (url: string) => void;
}

/** What the component hands in: the callers' hooks. */
export interface SaveCallbacks {
  onSaveSuccess?: (name: string) => void;
  onNavigateAfterSave?: (url: string) => void;
}

export interface SaveFlowState {
  isNameDialogOpen: boolean;
  rememberedName: string;
  isPromptOpen: boolean;
  saving: boolean;
  /** Counts the flow's changes of the label's name in the globals, for the views that show it. */
  namesVersion: number;

  /** Takes the starting name from the globals; once per mount of the component. */
  mount: (callbacks: SaveCallbacks) => void;
  setCallbacks: (callbacks: SaveCallbacks) => void;
  /** The Save button: names a new design first, saves a stored one; never fails. */
  handleSave: () => Promise<void>;
  performSave: (name: string) => Promise<void>;
  confirmName: (name: string) => Promise<void>;
  closeNameDialog: () => void;
  showSavePrompt: (url: string) => void;
  showSavePromptForAction: (action: WaitingAction) => void;
  dontSave: () => Promise<void>;
  cancelPrompt: () => void;
  saveAndContinue: () => Promise<void>;
}

/** The name a stored design is saved under: the label name, else the placeholder's text. */
function storedDesignName(): string {
  const name = labelGlobals().labelName;
  return typeof name === "string" && name !== "" ? name : t("save.placeholder");
}

function isStoredDesign(): boolean {
  const { designId, isNewDesign } = labelGlobals();
  return designId !== undefined && designId !== null && designId !== 0 && isNewDesign === false;
}

// The label a save stores the document under: its row, or its key when it is new, and its row fields.
function takeLabel() {
  const { designId, designKey } = labelGlobals();
  return { stored: isStoredDesign(), designId, designKey, ...labelRowFields() };
}

/** Makes a save logic store over the given dependencies. */
export function createSaveFlow(deps: SaveDeps) {
  let callbacks: SaveCallbacks = {};
  let waiting: WaitingAction | null = null;
  // The save under way: a later save waits for it, so a new design is inserted once.
  let running: Promise<void> | null = null;

  // The document as the row stores it, with what tells later whether it changed.
  function takeDesign() {
    const { shapes, canvasSizePixels } = deps.document();
    return { saved: savedShapes(shapes), size: canvasSizePixels, snapshot: takeDesignSnapshot(shapes, canvasSizePixels) };
  }

  async function thumbnailOf(design: ReturnType<typeof takeDesign>, sliced: boolean): Promise<string> {
    try {
      return await deps.renderThumbnail(design.saved, design.size, sliced);
    } catch (error) {
      console.error("Error generating thumbnail:", error);
      return "";
    }
  }

  // One save, from the document as it is when it starts (or, changed while its thumbnail was drawn, as it is
  // then). Another design opened meanwhile is not this save's: it stores what it took, and leaves the other
  // design's label and unsaved state alone.
  async function saveOnce(name: string): Promise<void> {
    try {
      const problem = deps.canvasProblem();
      if (problem) throw new Error(problem);
      const loads = deps.document().loadCount;
      const replaced = () => deps.document().loadCount !== loads;
      let design = takeDesign();
      let label = takeLabel();
      console.info(`Saving ${design.saved.length} shapes as "${name}"`);
      let thumbnail = await thumbnailOf(design, true);
      if (replaced()) {
        // The picture was drawn from the canvas, which shows the other design now.
        thumbnail = "";
      } else if (!sameDesign(design.snapshot, deps.document().shapes, deps.document().canvasSizePixels)) {
        // Changed while the picture was drawn in slices: the row is taken again, and its picture drawn at once.
        design = takeDesign();
        label = takeLabel();
        thumbnail = await thumbnailOf(design, false);
      }
      const { saved, snapshot } = design;
      const description = buildLabelDescription(saved);
      const content = stageJsonText(saved, design.size);
      // The text of a large design and its passage to the shell are long tasks each: the page answers between them.
      await new Promise((resolve) => setTimeout(resolve, 0));
      const { width, height, shape_type, margin } = label;
      const unchanged = () =>
        !replaced() && sameDesign(snapshot, deps.document().shapes, deps.document().canvasSizePixels);
      let savedAsIs: boolean;
      if (label.stored) {
        const args = { id: label.designId, name, description, width, height, shape_type, margin, content, thumbnail };
        await deps.invoke("update_label", { args });
        savedAsIs = unchanged();
        deps.showSuccessToast(t("save.success_updated").replace("{name}", () => name));
      } else {
        const key = typeof label.designKey === "string" && label.designKey !== "" ? label.designKey : generateDesignKey();
        const args = { name, description, key, width, height, shape_type, margin, content, thumbnail };
        const id = await deps.invoke("save_label", { args });
        savedAsIs = unchanged();
        if (!replaced()) {
          Object.assign(labelGlobals(), { designId: id, designKey: key, labelName: name, isNewDesign: false });
          store.setState((state) => ({ namesVersion: state.namesVersion + 1 }));
        }
        deps.showSuccessToast(t("save.success_saved").replace("{name}", () => name));
      }
      // Changes made while the command ran are not in the stored row: they stay unsaved.
      if (savedAsIs) deps.markDesignAsSaved();
      callbacks.onSaveSuccess?.(name);
    } catch (error) {
      console.error("Save error:", error);
      deps.showError(t("save.failed"), failureText(error));
      throw error;
    }
  }

  const store = create<SaveFlowState>()((set, get) => {
    // The name the save name dialog proposes for a new design: the one the header shows (a copy's,
    // an imported file's, a renamed design's). A name of no meaning of its own (none, a placeholder,
    // one made of a shape and a size) gives way to the label's shape and size as they are now.
    const applyDefaultName = () => {
      const labelName = labelGlobals().labelName;
      const shown = typeof labelName === "string" ? labelName.trim() : "";
      if (shown === "" || shown === t("save.placeholder") || shown === t("save.new_design") || isShapeSizeName(shown)) {
        const name = defaultLabelName();
        labelGlobals().labelName = name;
        set({ rememberedName: name, namesVersion: get().namesVersion + 1 });
      } else {
        set({ rememberedName: shown });
      }
    };

    const openPrompt = (action: WaitingAction) => {
      waiting = action;
      set({ isPromptOpen: true });
    };

    return {
      isNameDialogOpen: false,
      rememberedName: "",
      isPromptOpen: false,
      saving: false,
      namesVersion: 0,

      mount: (given) => {
        callbacks = given;
        const name = labelGlobals().labelName;
        set({ rememberedName: typeof name === "string" && name !== "" ? name : t("save.placeholder") });
      },
      setCallbacks: (given) => {
        callbacks = given;
      },

      handleSave: async () => {
        if (labelGlobals().isNewDesign === true) {
          applyDefaultName();
          set({ isNameDialogOpen: true });
          return;
        }
        // The failure has been shown and logged; the button and Ctrl+S have nothing more to do with it.
        await get().performSave(storedDesignName()).catch(() => undefined);
      },

      performSave: async (name) => {
        const before = running;
        const run = (async () => {
          if (before) await before.catch(() => undefined);
          await saveOnce(name);
        })();
        running = run;
        set({ saving: true });
        try {
          await run;
        } finally {
          if (running === run) {
            running = null;
            set({ saving: false });
          }
        }
      },

      confirmName: async (name) => {
        const action = waiting;
        waiting = null;
        set({ rememberedName: name, isNameDialogOpen: false });
        try {
          await get().performSave(name);
          if (action) await action();
        } catch (error) {
          console.error("Save and navigate after name input failed:", error);
        }
      },

      closeNameDialog: () => {
        waiting = null;
        set({ isNameDialogOpen: false });
      },

      showSavePrompt: (url) =>
        openPrompt(() => (callbacks.onNavigateAfterSave ? callbacks.onNavigateAfterSave(url) : deps.setLocation(url))),
      showSavePromptForAction: (action) => openPrompt(action),

      dontSave: async () => {
        set({ isPromptOpen: false });
        const action = waiting;
        waiting = null;
        try {
          if (action) await action();
        } catch (error) {
          console.error("Discard and continue failed:", error);
        }
      },

      cancelPrompt: () => {
        waiting = null;
        set({ isPromptOpen: false });
      },

      saveAndContinue: async () => {
        set({ isPromptOpen: false });
        if (labelGlobals().isNewDesign === true) {
          // The action waits on through the save name dialog.
          applyDefaultName();
          set({ isNameDialogOpen: true });
          return;
        }
        const action = waiting;
        try {
          await get().performSave(storedDesignName());
          if (action) await action();
          if (waiting === action) waiting = null;
        } catch (error) {
          console.error("Save and navigate failed:", error);
          openPrompt(action ?? (() => undefined));
        }
      },
    };
  });
  return store;
}

export type SaveFlowStore = ReturnType<typeof createSaveFlow>;
