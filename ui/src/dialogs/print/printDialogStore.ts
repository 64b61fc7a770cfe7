// The print dialog's state for the page's whole life: the printer list, the
// choices (kept in local storage from the moment they are restored), the
// printer's own resolution, the paper it prints the label on with the band
// it leaves unprinted, the preview and the print itself. The commands,
// the picture and the message boxes come in as dependencies.
import { create } from "zustand";
import { t } from "../../i18n";
import { failureText } from "../failureText";
import { buildPrintPayload, waitingText, type ProtocolPrintPayload } from "./printPayload";
import { PRINT_SETTINGS_KEY, INITIAL_PRINT_SETTINGS, printSettingsText, restorePrintSettings, type PrintSettings } from "./printSettings";
import { inkInBand, isDriverRoad, printedInk, printedLabelSize, readLabelPaper, type InkBox, type LabelPaper } from "./unprintedBand";

export interface PrintDialogDeps {
  listPrinters: () => Promise<unknown>;
  getPrinterDpi: (printerName: string) => Promise<unknown>;
  printLabel: (payload: ProtocolPrintPayload) => Promise<unknown>;
  /** get_label_paper: the paper the printer prints a label of that size (mm) on. */
  getLabelPaper: (printerName: string, width: number, height: number) => Promise<unknown>;
  /** The label's size in mm as a print sends it. */
  labelSize: () => { width: number; height: number };
  /** The design's inked part in mm from the label's corner, or null when nothing is drawn. */
  inkBox: () => InkBox | null;
  /** The label on white at dpi dots per inch as a PNG data URL; throws when it cannot be drawn. */
  renderPicture: (dpi: number) => string;
  showError: (title: string, message: string) => void;
  showWarning: (title: string, message: string) => void;
  showSuccessToast: (text: string) => void;
  storage: Pick<Storage, "getItem" | "setItem"> | null;
  /** Runs a step after the page has had a chance to paint (the preview's spinner). */
  later: (step: () => void) => void;
}

export interface PrintDialogState {
  isOpen: boolean;
  printers: string[];
  listing: boolean;
  settings: PrintSettings;
  /** The chosen printer's own resolution, or null. */
  detectedDpi: number | null;
  copies: number;
  printing: boolean;
  rendering: boolean;
  /** The last rendered picture as a PNG data URL, or "". */
  preview: string;
  settingsLoaded: boolean;
  /** The trimmed name of the printer last asked for its resolution. */
  lastQueriedPrinter: string;
  /** The paper the chosen printer prints the label on, or null when not known. */
  labelPaper: LabelPaper | null;
  /** The printer and printed label size last asked for the paper. */
  lastPaperQuery: string;
  /** The design's ink when the preview was last drawn. */
  ink: InkBox | null;

  restoreSettings: () => void;
  setOpen: (open: boolean) => void;
  loadPrinters: () => Promise<void>;
  setPrinterName: (name: string) => void;
  setProtocol: (protocol: string) => void;
  setDpi: (dpi: number) => void;
  setOffsetX: (mm: number) => void;
  setOffsetY: (mm: number) => void;
  toggleRotate90: () => void;
  setPrintDepth: (depth: number) => void;
  setCopies: (copies: number) => void;
  queryPrinterDpi: () => void;
  queryLabelPaper: () => void;
  renderPreview: () => void;
  print: (onClose: () => void) => Promise<void>;
}

/** Makes a print dialog store over the given commands, picture and message boxes. */
export function createPrintDialogStore(deps: PrintDialogDeps) {
  // Counted so that late answers can tell whether they still belong.
  let openRound = 0;
  let renderRound = 0;

  const store = create<PrintDialogState>()((set, get) => {
    const change = (fields: Partial<PrintSettings>) => set({ settings: { ...get().settings, ...fields } });

    // The picture now, or "" when the dialog cannot render (closed, settings not read) or the rendering fails.
    const renderNow = (): string => {
      const { isOpen, settingsLoaded, settings } = get();
      if (!isOpen || !settingsLoaded) return "";
      try {
        return deps.renderPicture(settings.dpi);
      } catch (error) {
        console.error("Failed to generate preview:", error);
        return "";
      }
    };

    return {
      isOpen: false,
      printers: [],
      listing: false,
      settings: { ...INITIAL_PRINT_SETTINGS },
      detectedDpi: null,
      copies: 1,
      printing: false,
      rendering: false,
      preview: "",
      settingsLoaded: false,
      lastQueriedPrinter: "",
      labelPaper: null,
      lastPaperQuery: "",
      ink: null,

      restoreSettings: () => {
        if (get().settingsLoaded) return;
        const restored = restorePrintSettings(deps.storage?.getItem(PRINT_SETTINGS_KEY) ?? null);
        if (restored.error !== undefined) console.error("Failed to parse saved print settings:", restored.error);
        set({ settings: restored.settings, settingsLoaded: true });
      },

      setOpen: (open) => {
        if (open === get().isOpen) return;
        if (!open) {
          set({ isOpen: false });
          return;
        }
        openRound += 1;
        set({ isOpen: true, copies: 1, lastPaperQuery: "" });
        void get().loadPrinters();
        get().queryPrinterDpi();
        get().queryLabelPaper();
      },

      loadPrinters: async () => {
        set({ listing: true });
        try {
          const reply = await deps.listPrinters();
          const printers = Array.isArray(reply) ? reply.map(String) : [];
          set({ printers });
          if (get().settings.printerName === "" && printers.length > 0) get().setPrinterName(printers[0]);
        } catch (error) {
          console.error("Failed to load printers:", error);
          deps.showError(t("print.load_printers_failed"), failureText(error));
        } finally {
          set({ listing: false });
        }
      },

      setPrinterName: (name) => {
        const changed = name !== get().settings.printerName;
        change({ printerName: name });
        if (changed && get().isOpen) {
          get().queryPrinterDpi();
          get().queryLabelPaper();
        }
      },
      setProtocol: (protocol) => change({ protocol }),
      setDpi: (dpi) => change({ dpi }),
      setOffsetX: (mm) => change({ offsetX: mm }),
      setOffsetY: (mm) => change({ offsetY: mm }),
      toggleRotate90: () => {
        change({ rotate90: !get().settings.rotate90 });
        if (get().isOpen) get().queryLabelPaper();
      },
      setPrintDepth: (depth) => change({ printDepth: depth }),
      setCopies: (copies) => set({ copies }),

      queryPrinterDpi: () => {
        const name = get().settings.printerName.trim();
        if (name === "") {
          set({ detectedDpi: null, lastQueriedPrinter: "" });
          return;
        }
        if (name === get().lastQueriedPrinter) return;
        set({ lastQueriedPrinter: name });
        const round = openRound;
        // An answer counts only while the same printer is chosen in the same opening.
        const belongs = () => {
          const current = get();
          if (current.isOpen && round === openRound && current.settings.printerName.trim() === name) return true;
          // Dropped because the dialog closed: the next opening asks again.
          if (current.lastQueriedPrinter === name) set({ lastQueriedPrinter: "" });
          return false;
        };
        deps.getPrinterDpi(name).then(
          (answer) => {
            if (!belongs()) return;
            if (typeof answer === "number" && answer > 0) {
              set({ detectedDpi: answer });
              change({ dpi: answer });
            } else {
              set({ detectedDpi: null });
            }
          },
          (error) => {
            if (!belongs()) return;
            console.warn("Failed to auto-detect printer DPI:", error);
            set({ detectedDpi: null });
          },
        );
      },

      queryLabelPaper: () => {
        const { settings, isOpen } = get();
        const name = settings.printerName.trim();
        const size = printedLabelSize(deps.labelSize(), settings.rotate90);
        const query = `${name}\n${size.width}x${size.height}`;
        if (!isOpen || query === get().lastPaperQuery) return;
        set({ lastPaperQuery: query, labelPaper: null });
        if (name === "") return;
        const round = openRound;
        deps.getLabelPaper(name, size.width, size.height).then(
          (answer) => {
            if (get().isOpen && round === openRound && get().lastPaperQuery === query) set({ labelPaper: readLabelPaper(answer) });
          },
          (error) => console.warn("Failed to ask the printer's paper:", error),
        );
      },

      renderPreview: () => {
        if (!get().isOpen || !get().settingsLoaded) return;
        renderRound += 1;
        const round = renderRound;
        set({ rendering: true });
        deps.later(() => {
          // A newer rendering has started: its result is the one that counts.
          if (round !== renderRound) return;
          set({ preview: renderNow(), ink: deps.inkBox(), rendering: false });
        });
      },

      print: async (onClose) => {
        // A second press while a print runs (a double click) starts nothing.
        if (get().printing) return;
        set({ printing: true });
        try {
          const { settings, copies } = get();
          if (settings.printerName === "") {
            deps.showError(t("print.failed"), t("print.no_printer"));
            return;
          }
          // A preview still being drawn may be of another resolution: draw the picture now.
          const picture = (!get().rendering && get().preview) || renderNow();
          if (picture === "") {
            deps.showError(t("print.failed"), t("print.no_image"));
            return;
          }
          const reply = await deps.printLabel(buildPrintPayload(settings, copies, picture));
          // The job was taken either way; one left waiting in its queue is
          // told as a warning, so that the user does not print it again.
          const waiting = waitingText(reply);
          if (waiting === null) deps.showSuccessToast(t("print.success"));
          else deps.showWarning(t("print.waiting"), waiting);
          onClose();
        } catch (error) {
          console.error("Print error:", error);
          deps.showError(t("print.failed"), failureText(error));
        } finally {
          set({ printing: false });
        }
      },
    };
  });

  // Once restored, every change of the choices is written back whole.
  store.subscribe((state, previous) => {
    if (!state.settingsLoaded) return;
    if (previous.settingsLoaded && state.settings === previous.settings) return;
    try {
      deps.storage?.setItem(PRINT_SETTINGS_KEY, printSettingsText(state.settings));
    } catch (error) {
      console.error("Failed to store print settings:", error);
    }
  });
  return store;
}

export type PrintDialogStore = ReturnType<typeof createPrintDialogStore>;

/**
 * The band the chosen printer leaves unprinted where the design reaches
 * into it, as the notice's paper and margins; null when nothing of the
 * design is lost (or the road prints without the driver).
 */
export function unprintedBand(state: Pick<PrintDialogState, "labelPaper" | "ink" | "settings">, labelSize: { width: number; height: number }): LabelPaper | null {
  const { labelPaper, ink, settings } = state;
  if (labelPaper === null || ink === null || !isDriverRoad(settings.protocol)) return null;
  const size = printedLabelSize(labelSize, settings.rotate90);
  const printed = printedInk(ink, labelSize, settings.offsetX, settings.offsetY, settings.rotate90);
  return inkInBand(labelPaper, printed, size) ? labelPaper : null;
}
