// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { LABEL_SETTINGS_KEY } from "../model/labelSettings";
import { createUiStore, type UiState } from "./uiStore";

afterEach(() => {
  localStorage.clear();
  document.documentElement.removeAttribute("data-theme");
});

const settings = (rulerUnit: string) =>
  JSON.stringify({ version: 1, widthMm: 50, heightMm: 30, marginMm: 0, labelType: "rectangle", rulerUnit, updatedAt: 1 });

describe("uiStore", () => {
  it.each<[string, string | null, string]>([
    ["stored inches", settings("in"), "in"],
    ["stored millimetres", settings("mm"), "mm"],
    ["invalid settings", settings("cm"), "mm"],
    ["no settings", null, "mm"],
  ])("starts its ruler unit from %s", (_, stored, unit) => {
    if (stored) localStorage.setItem(LABEL_SETTINGS_KEY, stored);
    expect(createUiStore().getState().rulerUnit).toBe(unit);
  });

  it.each<[string | null, string]>([
    ["dark", "dark"],
    [null, "light"],
  ])("starts from the stored theme %s", (stored, theme) => {
    if (stored) localStorage.setItem("app_theme", stored);
    expect(createUiStore().getState().theme).toBe(theme);
  });

  it.each<[string, string]>([
    ["mm", "in"],
    ["in", "mm"],
    ["cm", "mm"],
  ])("toggles a ruler unit of %s to %s", (from, to) => {
    const store = createUiStore();
    store.getState().setRulerUnit(from);
    store.getState().toggleRulerUnit();
    expect(store.getState().rulerUnit).toBe(to);
  });

  it("toggles the theme onto the page, into storage and into the store", () => {
    const store = createUiStore();
    store.getState().toggleTheme();
    expect([document.documentElement.getAttribute("data-theme"), localStorage.getItem("app_theme"), store.getState().theme])
      .toEqual(["dark", "dark", "dark"]);
    store.getState().toggleTheme();
    expect([document.documentElement.hasAttribute("data-theme"), localStorage.getItem("app_theme"), store.getState().theme])
      .toEqual([false, "light", "light"]);
  });

  it.each<[keyof UiState, keyof UiState, keyof UiState]>([
    ["openExportDialog", "closeExportDialog", "isExportDialogOpen"],
    ["openOpenDialog", "closeOpenDialog", "isOpenDialogOpen"],
    ["openPrintDialog", "closePrintDialog", "isPrintDialogOpen"],
    ["openShortcutsHelp", "closeShortcutsHelp", "isShortcutsHelpOpen"],
    ["openAboutDialog", "closeAboutDialog", "isAboutDialogOpen"],
  ])("%s and %s set %s alone", (open, close, flag) => {
    const store = createUiStore();
    store.getState().openPrintDialog();
    (store.getState()[open] as () => void)();
    expect(store.getState()[flag]).toBe(true);
    expect(store.getState().isPrintDialogOpen).toBe(true);
    (store.getState()[close] as () => void)();
    expect(store.getState()[flag]).toBe(false);
  });

  it("keeps the imported picture while the import is closed, until the next one", () => {
    const store = createUiStore();
    const first = new File(["a"], "a.png");
    const second = new File(["b"], "b.png");
    store.getState().openImageImport(first);
    store.getState().closeImageImport();
    expect([store.getState().isImageImportOpen, store.getState().imageImportFile]).toEqual([false, first]);
    store.getState().openImageImport(second);
    expect([store.getState().isImageImportOpen, store.getState().imageImportFile]).toEqual([true, second]);
  });

  it("toggles grid and rulers and sets panel and selection source", () => {
    const store = createUiStore();
    const s = () => store.getState();
    s().toggleGrid();
    s().toggleRuler();
    s().setActivePanel("layers");
    s().setSelectionSource("canvas");
    s().setSelectedTableCell({ tableId: "t", row: 1, col: 2 });
    expect(s()).toMatchObject({
      isGridVisible: false,
      isRulerVisible: false,
      activePanel: "layers",
      selectionSource: "canvas",
      selectedTableCell: { tableId: "t", row: 1, col: 2 },
    });
  });

  it("keeps the context menu position when it closes, until the next open", () => {
    const store = createUiStore();
    store.getState().openContextMenu({ x: 10, y: 20 });
    store.getState().closeContextMenu();
    expect([store.getState().isContextMenuVisible, store.getState().contextMenuPosition]).toEqual([false, { x: 10, y: 20 }]);
    store.getState().openContextMenu({ x: 3, y: 4 });
    expect(store.getState().contextMenuPosition).toEqual({ x: 3, y: 4 });
  });

  it("notifies for the context button only when it moves or changes visibility", () => {
    const store = createUiStore();
    const listener = vi.fn();
    store.subscribe(listener);
    store.getState().showContextButton({ x: 5, y: 5 });
    store.getState().showContextButton({ x: 5, y: 5 });
    expect(listener).toHaveBeenCalledTimes(1);
    store.getState().showContextButton({ x: 5, y: 6 });
    expect(listener).toHaveBeenCalledTimes(2);
    store.getState().hideContextButton();
    store.getState().hideContextButton();
    expect(listener).toHaveBeenCalledTimes(3);
    expect(store.getState().isContextButtonVisible).toBe(false);
  });

  it.each<[string, "setFontFamilies" | "appendFontFamilies", string[], (families: string[]) => void]>([
    ["replaces the list without repeats", "setFontFamilies", ["Oswald", "Arial", "Oswald"], (f) => expect(f).toEqual(["Oswald", "Arial"])],
    ["appends new names once and keeps present ones in place", "appendFontFamilies", ["Oswald", "Consolas", "Consolas"], (f) => {
      expect(f).toEqual(["Arial", "Oswald", "Consolas"]);
    }],
  ])("font families: %s", (_, action, names, check) => {
    const store = createUiStore();
    store.getState().setFontFamilies(["Arial", "Oswald"]);
    store.getState()[action](names);
    check(store.getState().fontFamilies);
  });
});
