// The open dialog's state for the page's whole life (a reopened dialog shows
// the same search, page and page size) and its actions: listing, paging,
// opening, copying, deleting and importing labels and starting a new design.
// Commands, the document, the guard and the message boxes come in as
// dependencies.
import { create } from "zustand";
import { globalNumber, labelGlobals } from "../../editor/model/labelGlobals";
import type { Shape } from "../../editor/model/shape";
import { t, type TranslationKey } from "../../i18n";
import { contentRecords } from "../../editor/model/loadContent";
import { IMPORT_LIMITS, isDesignRoot, loadableShapes, readDesignFile, storedLabelSize } from "./designImport";
import { loadWarning, type LoadOutcome } from "./loadWarning";
import { sizeAgainstLimit } from "./fileSizeText";
import { MAX_DESIGN_NESTING, nestsDeeperThan } from "./nestingDepth";

export const PAGE_SIZES = [8, 16, 24, 32] as const;

/** One stored label as the list shows it. */
export interface LabelCard {
  id: number;
  name: string;
  description: string;
  key: string;
  width: number;
  height: number;
  thumbnail: string;
  updated_at: string;
}

/** The fields of a stored label that opening reads. */
interface StoredLabel {
  id: number;
  key: string;
  name: string;
  width: unknown;
  height: unknown;
  shape_type?: string;
  margin?: number;
  content: string;
}

export interface OpenDialogDeps {
  invoke: (command: string, args: Record<string, unknown>) => Promise<unknown>;
  hasUnsavedChanges: () => boolean;
  loadDesign: (shapes: Shape[]) => void;
  /** Tells the page the label size in the globals changed. */
  labelSizeChanged: (width: number, height: number) => void;
  showError: (title: string, message: string) => void;
  showSuccessToast: (text: string) => void;
}

export interface NewDesignSetup {
  width: number;
  height: number;
  margin: number;
  labelType: string;
}

export interface OpenDialogState {
  cards: LabelCard[];
  loading: boolean;
  error: string | null;
  searchText: string;
  page: number;
  pageSize: number;
  total: number;
  pendingDelete: LabelCard | null;
  isSetupOpen: boolean;

  /** Called by the component with its props; fetches when the dialog has just opened. */
  bind: (isOpen: boolean, onClose: () => void) => void;
  fetch: () => Promise<void>;
  setSearchText: (text: string) => void;
  search: () => void;
  prev: () => void;
  next: () => void;
  choosePageSize: (size: number) => void;
  /** Runs an action that replaces the document, after the unsaved-changes prompt when there are changes. */
  guard: (action: () => unknown) => void;
  openLabel: (key: string) => Promise<void>;
  duplicateLabel: (key: string) => Promise<void>;
  requestDelete: (card: LabelCard) => void;
  cancelDelete: () => void;
  confirmDelete: () => Promise<void>;
  importFile: (file: File) => Promise<void>;
  startNewDesign: () => void;
  confirmNewDesign: (setup: NewDesignSetup) => void;
  cancelNewDesign: () => void;
}

/** The number of pages: at least 1. */
export function pageCount(total: number, pageSize: number): number {
  return Math.max(1, Math.ceil(total / pageSize));
}

/** The cards of a `list_labels` reply, whose rows are read by position. */
export function cardsOfReply(reply: unknown): { cards: LabelCard[]; total: number } {
  const [rows, total] = reply as [unknown[][], number];
  const cards = rows.map(([id, name, description, key, width, height, thumbnail, updated_at]) => ({
    id,
    name,
    description,
    key,
    width,
    height,
    thumbnail,
    updated_at,
  })) as LabelCard[];
  return { cards, total: Number(total) };
}

/** The failure's own message when the page raised it, else the given text. */
const pageErrorOr = (error: unknown, fallback: string) => (error instanceof Error ? error.message : fallback);

const textOr = (value: unknown, fallback: string) => (typeof value === "string" && value !== "" ? value : fallback);

// Opening and copying differ in texts and in what the globals say about the row.
interface StoredOpening {
  title: TranslationKey;
  diagnostic: string;
  fallback: TranslationKey;
  globals: (label: StoredLabel) => Partial<Window>;
  success: (label: StoredLabel) => string;
}

const opening: StoredOpening = {
  title: "open.open_failed",
  diagnostic: "Open error:",
  fallback: "open.open_design_failed",
  globals: (label) => ({ designId: label.id, designKey: label.key, labelName: label.name, isNewDesign: false }),
  success: (label) => t("open.load_success", { name: label.name }),
};

const copying: StoredOpening = {
  title: "open.duplicate_failed",
  diagnostic: "Duplicate error:",
  fallback: "open.duplicate_failed_msg",
  globals: (label) => ({ designId: undefined, designKey: "", labelName: `${label.name} (Copy)`, isNewDesign: true }),
  success: (label) => t("open.duplicate_success", { name: `${label.name} (Copy)` }),
};

// Once a frame has been drawn (or a tenth of a second has passed, for a window that draws none): two long
// tasks one task apart can still run back to back, with no frame between them.
const afterNextFrame = () =>
  new Promise<void>((resolve) => {
    const timer = setTimeout(resolve, 100);
    if (typeof requestAnimationFrame === "function") {
      requestAnimationFrame(() => {
        clearTimeout(timer);
        setTimeout(resolve, 0);
      });
    }
  });

/** Work that runs this long, in ms, has the page draw a frame before the next. */
const LONG_WORK_MS = 20;

// Waits for a frame once the work since the last one took LONG_WORK_MS: work that took less goes on at once.
function framesBetweenLongWork(): () => Promise<void> {
  let since = performance.now();
  return async () => {
    if (performance.now() - since < LONG_WORK_MS) return;
    await afterNextFrame();
    since = performance.now();
  };
}

/** Makes an open dialog store over the given dependencies. */
export function createOpenDialogStore(deps: OpenDialogDeps) {
  let isOpen = false;
  let onClose: () => void = () => undefined;

  // Shows the warning of a design that did not load as stated; false when it did. The warning takes the
  // success toast's place: it says the design loaded, and a toast after it would close it at once.
  function warnOfChanges(outcome: LoadOutcome): boolean {
    const warning = loadWarning(outcome);
    if (warning === null) return false;
    if (outcome.found > 0 && outcome.kept === 0) console.warn("All shapes were invalid, opening empty design");
    else console.warn(`Design loaded with ${outcome.kept} of ${outcome.found} shapes, ${outcome.changed} of them changed`, outcome.refusedSize ?? "");
    deps.showError(t("open.warning"), warning);
    return true;
  }

  // Sets the label globals, tells the page of the size and replaces the document.
  function replaceDesign(globals: Partial<Window>, shapes: Shape[]) {
    Object.assign(labelGlobals(), globals);
    const { labelWidth, labelHeight } = labelGlobals();
    deps.labelSizeChanged(labelWidth as number, labelHeight as number);
    deps.loadDesign(shapes);
  }

  return create<OpenDialogState>()((set, get) => {
    async function openStored(key: string, how: StoredOpening) {
      set({ loading: true });
      try {
        const label = (await deps.invoke("get_label_by_key", { key })) as StoredLabel;
        const breathe = framesBetweenLongWork();
        // Content nested past what a save can write back is not loaded: the open design stays.
        if (typeof label.content === "string" && nestsDeeperThan(label.content)) {
          deps.showError(t(how.title), t("open.too_deep", { m: MAX_DESIGN_NESTING }));
          return;
        }
        let content: unknown;
        try {
          content = JSON.parse(label.content);
        } catch (error) {
          console.error("JSON parse error:", error);
          deps.showError(t(how.title), t("open.invalid_data"));
          return;
        }
        // A size outside the label limits (a broken row) opens as the fallback label, as an import's does.
        const size = storedLabelSize(label.width, label.height);
        const globals = {
          ...how.globals(label),
          labelWidth: size.width,
          labelHeight: size.height,
          labelType: textOr(label.shape_type, "rectangle"),
          labelMargin: label.margin ?? 0,
        };
        // Reading the reply, completing its records and drawing them are long tasks each for a large design:
        // the page answers between them, a frame drawn after each that took long.
        await breathe();
        const { shapes, found, changed } = loadableShapes(content);
        await breathe();
        replaceDesign(globals, shapes);
        const outcome = { found, kept: shapes.length, changed, refusedSize: size.refusedSize, label: size };
        if (!warnOfChanges(outcome)) deps.showSuccessToast(how.success(label));
        onClose();
      } catch (error) {
        console.error(how.diagnostic, error);
        deps.showError(t(how.title), pageErrorOr(error, t(how.fallback)));
      } finally {
        set({ loading: false });
      }
    }

    const setPage = (page: number, patch: Partial<OpenDialogState> = {}) => {
      set({ ...patch, page });
      if (isOpen) void get().fetch();
    };

    return {
      cards: [],
      loading: false,
      error: null,
      searchText: "",
      page: 1,
      pageSize: 16,
      total: 0,
      pendingDelete: null,
      isSetupOpen: false,

      bind: (open, close) => {
        onClose = close;
        const opened = open && !isOpen;
        isOpen = open;
        if (opened) void get().fetch();
      },

      fetch: async () => {
        set({ loading: true, error: null });
        const { searchText, page, pageSize } = get();
        try {
          const reply = await deps.invoke("list_labels", {
            args: { keyword: searchText === "" ? null : searchText, offset: (page - 1) * pageSize, limit: pageSize },
          });
          const listed = cardsOfReply(reply);
          // The page is gone (its last label was deleted): the last page that still exists is shown.
          const last = pageCount(listed.total, pageSize);
          if (page > last && get().page === page && get().pageSize === pageSize) {
            set({ page: last });
            return await get().fetch();
          }
          set(listed);
        } catch (error) {
          console.error("Failed to fetch labels:", error);
          set({ error: pageErrorOr(error, t("open.error_listing")), cards: [], total: 0 });
        } finally {
          set({ loading: false });
        }
      },

      setSearchText: (text) => set({ searchText: text }),
      search: () => {
        if (isOpen) setPage(1);
      },
      prev: () => setPage(Math.max(1, get().page - 1)),
      next: () => {
        const { page, total, pageSize } = get();
        if (page < Math.ceil(total / pageSize)) setPage(page + 1);
      },
      choosePageSize: (size) => setPage(1, { pageSize: size }),

      guard: (action) => {
        const prompt = (labelGlobals().saveDialogRef as { showSavePromptForAction?: (run: () => unknown) => void })
          ?.showSavePromptForAction;
        if (deps.hasUnsavedChanges() && typeof prompt === "function") prompt(action);
        else void action();
      },

      openLabel: (key) => openStored(key, opening),
      duplicateLabel: (key) => openStored(key, copying),

      requestDelete: (card) => set({ pendingDelete: card }),
      cancelDelete: () => set({ pendingDelete: null }),
      confirmDelete: async () => {
        const card = get().pendingDelete;
        if (!card) return;
        try {
          await deps.invoke("delete_label", { id: card.id });
          // The open label is gone from the store: what the editor holds becomes a new design,
          // which a save inserts again instead of updating a missing row.
          const globals = labelGlobals();
          if (globals.designId !== undefined && Number(globals.designId) === Number(card.id)) {
            Object.assign(globals, { designId: undefined, designKey: "", isNewDesign: true });
          }
          deps.showSuccessToast(t("open.delete_success"));
          set({ pendingDelete: null });
          void get().fetch();
        } catch (error) {
          console.error("Delete error:", error);
          deps.showError(t("open.delete_failed"), pageErrorOr(error, t("open.delete_failed_msg")));
        }
      },

      importFile: async (file) => {
        try {
          // The size is known before a byte is read.
          if (file.size > IMPORT_LIMITS.bytes) {
            deps.showError(t("open.open_failed"), t("open.file_too_large", sizeAgainstLimit(file.size, IMPORT_LIMITS.bytes)));
            return;
          }
          const text = await file.text();
          if (nestsDeeperThan(text)) {
            deps.showError(t("open.open_failed"), t("open.too_deep", { m: MAX_DESIGN_NESTING }));
            return;
          }
          let root: unknown;
          try {
            root = JSON.parse(text);
          } catch (error) {
            console.error("JSON parse error:", error);
            deps.showError(t("open.open_failed"), t("open.json_invalid"));
            return;
          }
          if (!isDesignRoot(root)) {
            deps.showError(t("open.open_failed"), t("open.json_not_design"));
            return;
          }
          const records = contentRecords(root);
          if (records.list.length > IMPORT_LIMITS.shapes) {
            deps.showError(t("open.open_failed"), t("open.too_many_shapes", { n: records.list.length, m: IMPORT_LIMITS.shapes }));
            return;
          }
          const { label, refusedSize, shapes, found, changed } = readDesignFile(root, records);
          // A key from a file may belong to a stored label or be malformed: the first save makes a fresh one.
          const globals = { ...label, designId: undefined, designKey: "", isNewDesign: true };
          replaceDesign(globals, shapes);
          const outcome = { found, kept: shapes.length, changed, refusedSize, label: { width: label.labelWidth, height: label.labelHeight } };
          if (!warnOfChanges(outcome)) deps.showSuccessToast(t("open.import_success", { name: file.name }));
          onClose();
        } catch (error) {
          console.error("File open error:", error);
          deps.showError(t("open.open_failed"), t("open.cannot_open_file", { error: pageErrorOr(error, t("open.error_opening_file")) }));
        }
      },

      startNewDesign: () => set({ isSetupOpen: true }),
      confirmNewDesign: ({ width, height, margin, labelType }) => {
        const globals = {
          designId: undefined,
          designKey: "",
          labelName: "",
          labelWidth: width,
          labelHeight: height,
          labelType: textOr(labelType, "rectangle"),
          labelMargin: margin || 0,
          isNewDesign: true,
        };
        replaceDesign(globals, []);
        set({ isSetupOpen: false });
        onClose();
      },
      cancelNewDesign: () => set({ isSetupOpen: false }),
    };
  });
}

/** The size the new-design set-up starts from, in mm: the open label's, 80 x 40 when unset. */
export function newDesignStartMm(): { width: number; height: number } {
  const { labelWidth, labelHeight } = labelGlobals();
  return { width: globalNumber(labelWidth, 80), height: globalNumber(labelHeight, 40) };
}

export type OpenDialogStore = ReturnType<typeof createOpenDialogStore>;
