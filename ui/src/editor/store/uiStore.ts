// The page's view state: what the properties column shows, which dialogs
// are open, grid, rulers and their unit, the theme, the offered font
// families, the context menu and button, and the selected table cell. None
// of it is part of the document: it is neither saved nor undone.
import { create } from "zustand";
import { loadLabelSettings } from "../model/labelSettings";
import { applyTheme, loadTheme, saveTheme, type Theme } from "../model/theme";

export type ActivePanel = "properties" | "layers";
export type SelectionSource = "canvas" | "layers" | null;

export interface ViewPoint {
  x: number;
  y: number;
}

/** A cell of a table shape, row and column counted from 0. */
export interface TableCellRef {
  tableId: string;
  row: number;
  col: number;
}

/** The families of the shipped fonts first, then common system families. */
export const DEFAULT_FONT_FAMILIES: readonly string[] = [
  "Manrope",
  "Oswald",
  "Product Sans",
  "Elite Math",
  "Courier Vorpin",
  "Segoe UI",
  "Calibri",
  "Arial",
  "Times New Roman",
  "Verdana",
  "Tahoma",
  "Georgia",
  "Courier New",
];

export interface UiState {
  activePanel: ActivePanel;
  selectionSource: SelectionSource;
  isGridVisible: boolean;
  isRulerVisible: boolean;
  /** "mm" or "in"; set unchecked. */
  rulerUnit: string;
  theme: Theme | string;
  fontFamilies: string[];
  isExportDialogOpen: boolean;
  isOpenDialogOpen: boolean;
  isPrintDialogOpen: boolean;
  isShortcutsHelpOpen: boolean;
  isAboutDialogOpen: boolean;
  isImageImportOpen: boolean;
  /** The picture the image import works on; kept while the import is closed. */
  imageImportFile: File | null;
  isContextMenuVisible: boolean;
  /** Viewport px. */
  contextMenuPosition: ViewPoint;
  isContextButtonVisible: boolean;
  /** Px of the canvas container. */
  contextButtonPosition: ViewPoint;
  selectedTableCell: TableCellRef | null;

  setActivePanel: (panel: ActivePanel) => void;
  setSelectionSource: (source: SelectionSource) => void;
  toggleGrid: () => void;
  toggleRuler: () => void;
  toggleRulerUnit: () => void;
  setRulerUnit: (unit: string) => void;
  setTheme: (theme: string) => void;
  toggleTheme: () => void;

  openExportDialog: () => void;
  closeExportDialog: () => void;
  openOpenDialog: () => void;
  closeOpenDialog: () => void;
  openPrintDialog: () => void;
  closePrintDialog: () => void;
  openShortcutsHelp: () => void;
  closeShortcutsHelp: () => void;
  openAboutDialog: () => void;
  closeAboutDialog: () => void;
  openImageImport: (file: File) => void;
  closeImageImport: () => void;

  openContextMenu: (position: ViewPoint) => void;
  closeContextMenu: () => void;
  showContextButton: (position: ViewPoint) => void;
  hideContextButton: () => void;

  setFontFamilies: (families: string[]) => void;
  appendFontFamilies: (families: string[]) => void;

  setSelectedTableCell: (cell: TableCellRef | null) => void;
}

/** The names without repeats, each at its first place. */
function withoutRepeats(names: readonly string[]): string[] {
  return [...new Set(names)];
}

/** Makes a view store, reading the ruler unit and the theme from storage now. */
export function createUiStore() {
  return create<UiState>()((set, get) => ({
    activePanel: "properties",
    selectionSource: null,
    isGridVisible: true,
    isRulerVisible: true,
    rulerUnit: loadLabelSettings()?.rulerUnit ?? "mm",
    theme: loadTheme(),
    fontFamilies: [...DEFAULT_FONT_FAMILIES],
    isExportDialogOpen: false,
    isOpenDialogOpen: false,
    isPrintDialogOpen: false,
    isShortcutsHelpOpen: false,
    isAboutDialogOpen: false,
    isImageImportOpen: false,
    imageImportFile: null,
    isContextMenuVisible: false,
    contextMenuPosition: { x: 0, y: 0 },
    isContextButtonVisible: false,
    contextButtonPosition: { x: 0, y: 0 },
    selectedTableCell: null,

    setActivePanel: (panel) => set({ activePanel: panel }),
    setSelectionSource: (source) => set({ selectionSource: source }),
    toggleGrid: () => set((state) => ({ isGridVisible: !state.isGridVisible })),
    toggleRuler: () => set((state) => ({ isRulerVisible: !state.isRulerVisible })),
    toggleRulerUnit: () => set((state) => ({ rulerUnit: state.rulerUnit === "mm" ? "in" : "mm" })),
    setRulerUnit: (unit) => set({ rulerUnit: unit }),
    setTheme: (theme) => {
      applyTheme(theme);
      saveTheme(theme);
      set({ theme });
    },
    toggleTheme: () => get().setTheme(get().theme === "dark" ? "light" : "dark"),

    openExportDialog: () => set({ isExportDialogOpen: true }),
    closeExportDialog: () => set({ isExportDialogOpen: false }),
    openOpenDialog: () => set({ isOpenDialogOpen: true }),
    closeOpenDialog: () => set({ isOpenDialogOpen: false }),
    openPrintDialog: () => set({ isPrintDialogOpen: true }),
    closePrintDialog: () => set({ isPrintDialogOpen: false }),
    openShortcutsHelp: () => set({ isShortcutsHelpOpen: true }),
    closeShortcutsHelp: () => set({ isShortcutsHelpOpen: false }),
    openAboutDialog: () => set({ isAboutDialogOpen: true }),
    closeAboutDialog: () => set({ isAboutDialogOpen: false }),
    openImageImport: (file) => set({ isImageImportOpen: true, imageImportFile: file }),
    closeImageImport: () => set({ isImageImportOpen: false }),

    openContextMenu: (position) => set({ isContextMenuVisible: true, contextMenuPosition: { x: position.x, y: position.y } }),
    closeContextMenu: () => set({ isContextMenuVisible: false }),
    showContextButton: (position) => {
      const { isContextButtonVisible, contextButtonPosition } = get();
      if (isContextButtonVisible && contextButtonPosition.x === position.x && contextButtonPosition.y === position.y) return;
      set({ isContextButtonVisible: true, contextButtonPosition: position });
    },
    hideContextButton: () => {
      if (get().isContextButtonVisible) set({ isContextButtonVisible: false });
    },

    setFontFamilies: (families) => set({ fontFamilies: withoutRepeats(families) }),
    appendFontFamilies: (families) => set((state) => ({ fontFamilies: withoutRepeats([...state.fontFamilies, ...families]) })),

    setSelectedTableCell: (cell) => set({ selectedTableCell: cell }),
  }));
}

export type UiStore = ReturnType<typeof createUiStore>;

/** The page's view store. */
export const uiStore: UiStore = createUiStore();
export const useUiStore = uiStore;
