// The open label document: its shapes in stacking order, the selection, the
// clipboard, the undo history, the label's size in canvas px, the zoom and
// the unsaved flag. The one place where the document changes: every action
// computes its edit from the current state and replaces the changed members
// in one step; recorded actions push one undo entry.
import { create } from "zustand";
import { HISTORY_LIMIT, UndoStack, type Clock, type HistoryEntry } from "../model/history";
import type { ShapeProps, ShapeType } from "../model/shape";
import { copyShapesEdit, duplicateShapesEdit, pasteShapesEdit } from "./clipboardActions";
import type { CanvasSize, DocumentEdit, DocumentState } from "./documentEdit";
import { replayBackward, replayForward } from "./historyReplay";
import { moveShapesDownLayerEdit, moveShapesToLayerEdit, moveShapesUpLayerEdit } from "./layerOrderActions";
import { validDesignShapes, withUnchangedRecordsKept } from "./loadDesign";
import { clearSelectionEdit, selectAllShapesEdit, selectShapeEdit } from "./selectionActions";
import { addShapeEdit, deleteShapesEdit, toggleFlagEdit, updateShapesEdit, type ShapeChange } from "./shapeEdits";

export type { CanvasSize } from "./documentEdit";
export type { ShapeChange } from "./shapeEdits";

/** The undo history: `past` is changed in place, so every change also bumps `historyVersion`. */
export interface DesignHistory {
  past: UndoStack;
  /** Entries to redo, the next one last. */
  future: HistoryEntry[];
  canUndo: () => boolean;
  canRedo: () => boolean;
  undo: () => void;
  redo: () => void;
}

export interface DesignState extends DocumentState {
  canvasScale: number;
  hasUnsavedChanges: boolean;
  historyVersion: number;
  /** Counts the designs loaded, so work that outlives a load can tell that its document was replaced. */
  loadCount: number;
  history: DesignHistory;

  setCanvasSizePixels: (size: CanvasSize) => void;
  setCanvasScale: (scale: number) => void;
  markDesignAsChanged: () => void;
  markDesignAsSaved: () => void;
  loadDesign: (shapes: unknown) => void;

  /** Adds a shape on top and selects it; returns its id. */
  addShape: (kind: ShapeType, fields?: ShapeProps, record?: boolean) => string;
  updateShapes: (changes: ShapeChange[], record?: boolean, mergeable?: boolean) => void;
  deleteShapes: (ids: string[], record?: boolean) => void;
  toggleShapesVisibility: (ids: string[], record?: boolean) => void;
  toggleShapesLocked: (ids: string[], record?: boolean) => void;

  selectShape: (id: string, additive?: boolean) => void;
  selectAllShapes: () => void;
  clearSelection: () => void;

  copyShapes: () => void;
  pasteShapes: (record?: boolean) => void;
  duplicateShapes: (ids: string[], record?: boolean) => void;

  moveShapesUpLayer: (ids: string[], record?: boolean) => void;
  moveShapesDownLayer: (ids: string[], record?: boolean) => void;
  moveShapesToLayer: (ids: string[], target: number, record?: boolean) => void;
}

export interface DesignStoreOptions {
  /** Wall clock of the undo history's merge window. */
  now?: Clock;
}

/** Makes a document store; the page has one (`designStore`), tests make their own. */
export function createDesignStore(options: DesignStoreOptions = {}) {
  return create<DesignState>()((set, get) => {
    const future: HistoryEntry[] = [];
    // History changes made inside an action are counted and published with
    // the action's own state change, so subscribers see one consistent step.
    let pendingVersionBumps = 0;
    let insideAction = false;
    const past = new UndoStack(
      HISTORY_LIMIT,
      () => {
        future.length = 0;
        pendingVersionBumps++;
        if (!insideAction) publishVersionBumps();
      },
      options.now,
    );

    function publishVersionBumps() {
      const bumps = pendingVersionBumps;
      pendingVersionBumps = 0;
      if (bumps > 0) set((state) => ({ historyVersion: state.historyVersion + bumps }));
    }

    // Applies an edit: with record its entry goes onto the history and the design counts as changed.
    function apply(edit: DocumentEdit | null, record: boolean | undefined = false): void {
      if (!edit) return;
      insideAction = true;
      try {
        if (record && edit.entry) past.push(edit.entry);
      } finally {
        insideAction = false;
      }
      const bumps = pendingVersionBumps;
      pendingVersionBumps = 0;
      set((state) => ({
        ...edit.patch,
        ...(record ? { hasUnsavedChanges: true } : {}),
        historyVersion: state.historyVersion + bumps,
      }));
    }

    // Applies a replayed entry: never recorded, always a change of the design.
    function applyReplay(patch: Partial<DocumentState>): void {
      set((state) => ({ ...patch, hasUnsavedChanges: true, historyVersion: state.historyVersion + 1 }));
    }

    const history: DesignHistory = {
      past,
      future,
      canUndo: () => past.length > 0,
      canRedo: () => future.length > 0,
      undo: () => {
        const entry = past.pop();
        if (!entry) return;
        future.push(entry);
        applyReplay(replayBackward(get(), entry));
      },
      redo: () => {
        const entry = future.pop();
        if (!entry) return;
        // Back onto the stack without merging and without the callback, which would empty `future`.
        past.push(entry, false);
        applyReplay(replayForward(get(), entry));
      },
    };

    return {
      canvasSizePixels: { width: 0, height: 0 },
      canvasScale: 1,
      hasUnsavedChanges: false,
      historyVersion: 0,
      loadCount: 0,
      shapes: [],
      selectedShapes: [],
      clipboard: [],
      history,

      setCanvasSizePixels: (size) => set({ canvasSizePixels: size }),
      setCanvasScale: (scale) => set({ canvasScale: scale }),
      markDesignAsChanged: () => set({ hasUnsavedChanges: true }),
      markDesignAsSaved: () => set({ hasUnsavedChanges: false }),
      loadDesign: (input) => {
        const shapes = withUnchangedRecordsKept(validDesignShapes(input), get().shapes);
        past.clear();
        future.length = 0;
        set((state) => ({
          shapes,
          selectedShapes: [],
          hasUnsavedChanges: false,
          historyVersion: state.historyVersion + 1,
          loadCount: state.loadCount + 1,
        }));
      },

      addShape: (kind, fields = {}, record = true) => {
        const edit = addShapeEdit(get(), kind, fields);
        apply(edit, record);
        return edit.id;
      },
      updateShapes: (changes, record = true, mergeable = true) =>
        apply(updateShapesEdit(get(), changes, mergeable), record),
      deleteShapes: (ids, record = true) => apply(deleteShapesEdit(get(), ids), record),
      toggleShapesVisibility: (ids, record = true) => apply(toggleFlagEdit(get(), ids, "visible"), record),
      toggleShapesLocked: (ids, record = true) => apply(toggleFlagEdit(get(), ids, "locked"), record),

      selectShape: (id, additive = false) => apply(selectShapeEdit(get(), id, additive)),
      selectAllShapes: () => apply(selectAllShapesEdit(get())),
      clearSelection: () => apply(clearSelectionEdit()),

      copyShapes: () => apply(copyShapesEdit(get())),
      pasteShapes: (record = true) => apply(pasteShapesEdit(get()), record),
      duplicateShapes: (ids, record = true) => apply(duplicateShapesEdit(get(), ids), record),

      moveShapesUpLayer: (ids, record = true) => apply(moveShapesUpLayerEdit(get(), ids), record),
      moveShapesDownLayer: (ids, record = true) => apply(moveShapesDownLayerEdit(get(), ids), record),
      moveShapesToLayer: (ids, target, record = true) => apply(moveShapesToLayerEdit(get(), ids, target), record),
    };
  });
}

export type DesignStore = ReturnType<typeof createDesignStore>;

/** The page's document store; components read it with selectors, other code through getState(). */
export const designStore: DesignStore = createDesignStore();
export const useDesignStore = designStore;

