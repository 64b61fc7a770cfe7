// The export dialog's state for the page's whole life: the chosen format,
// resolution and background, and the export itself. The picture, its PNG
// and PDF writers, the shell's save dialog and file write, the document and
// the message boxes come in as dependencies.
import { create } from "zustand";
import type { Shape } from "../../editor/model/shape";
import type { StageSize } from "../../editor/model/stageJson";
import { t } from "../../i18n";
import type { DialogFilter } from "../../platform/bridge";
import { failureText } from "../failureText";
import { buildDesignFile, designFileText } from "./designFile";
import { exportFileName } from "./exportFileName";
import { EXPORT_SETTINGS_KEY, INITIAL_EXPORT_SETTINGS, exportSettingsText, parseExportSettings } from "./exportSettings";
import { withPngResolution } from "./pngResolution";

export interface ExportDeps<Picture = unknown> {
  /** The label drawn at dpi dots per inch; throws when the stage cannot be drawn. */
  renderPicture: (dpi: number, includeBackground: boolean) => Picture;
  /** The picture's PNG file. */
  encodePng: (picture: Picture) => Promise<Uint8Array>;
  /** A PDF page of the label's size in inches holding the picture. */
  buildPdf: (picture: Picture) => Promise<ArrayBuffer>;
  /** Settles once the page has painted, so that "Exporting..." is seen before the heavy work. */
  afterPaint: () => Promise<void>;
  document: () => { shapes: Shape[]; canvasSizePixels: StageSize };
  labelName: () => unknown;
  /** The picked path, or null when the user cancelled. */
  showSaveDialog: (options: { defaultPath: string; filters: DialogFilter[] }) => Promise<string | null>;
  writeFile: (path: string, bytes: Uint8Array | ArrayBuffer) => Promise<void>;
  showError: (title: string, message: string) => void;
  showSuccessToast: (text: string) => void;
  storage: Pick<Storage, "getItem" | "setItem"> | null;
  now: () => Date;
}

export interface ExportDialogState {
  format: string;
  dpi: number;
  includeBackground: boolean;
  exporting: boolean;

  restoreSettings: () => void;
  setFormat: (format: string) => void;
  setDpi: (dpi: number) => void;
  toggleIncludeBackground: () => void;
  exportDesign: (onClose: () => void) => Promise<void>;
}

/** Makes an export dialog store over the given dependencies. */
export function createExportDialogStore<Picture>(deps: ExportDeps<Picture>) {
  return create<ExportDialogState>()((set, get) => {
    // Writes the chosen file; false when the user cancelled the save dialog.
    const writeChosen = async (format: string, dpi: number, includeBackground: boolean, fileName: (extension: string) => string): Promise<boolean> => {
      let extension: string;
      let filter: string;
      let bytes: () => Uint8Array | ArrayBuffer;
      if (format === "json") {
        const { shapes, canvasSizePixels } = deps.document();
        const text = designFileText(buildDesignFile(shapes, canvasSizePixels, deps.now()));
        [extension, filter] = ["json", "JSON File"];
        bytes = () => new TextEncoder().encode(text);
      } else {
        // The stage is drawn in one go; the encoding after it may wait.
        const picture = deps.renderPicture(dpi, includeBackground);
        if (format === "png") {
          // The file says its resolution, so that it prints at the label's size.
          const png = withPngResolution(await deps.encodePng(picture), dpi);
          [extension, filter] = ["png", "PNG Image"];
          bytes = () => png;
        } else {
          const pdf = await deps.buildPdf(picture);
          [extension, filter] = ["pdf", "PDF Document"];
          bytes = () => pdf;
        }
      }
      const path = await deps.showSaveDialog({
        defaultPath: fileName(extension),
        filters: [{ name: filter, extensions: [extension] }],
      });
      if (path === null || path === undefined) return false;
      await deps.writeFile(path, bytes());
      return true;
    };

    return {
      ...INITIAL_EXPORT_SETTINGS,
      exporting: false,

      restoreSettings: () => {
        const text = deps.storage?.getItem(EXPORT_SETTINGS_KEY);
        if (text === null || text === undefined) return;
        try {
          set(parseExportSettings(text));
        } catch (error) {
          console.error("Failed to parse saved export settings:", error);
        }
      },
      setFormat: (format) => set({ format }),
      setDpi: (dpi) => set({ dpi }),
      toggleIncludeBackground: () => set({ includeBackground: !get().includeBackground }),

      exportDesign: async (onClose) => {
        // One export at a time: a second press while one runs starts nothing.
        if (get().exporting) return;
        set({ exporting: true });
        const { format, dpi, includeBackground } = get();
        try {
          await deps.afterPaint();
          const [labelName, now] = [deps.labelName(), deps.now()];
          const fileName = (extension: string) => exportFileName(labelName, dpi, now, extension);
          if (!(await writeChosen(format, dpi, includeBackground, fileName))) return;
          deps.storage?.setItem(EXPORT_SETTINGS_KEY, exportSettingsText({ format, dpi, includeBackground }));
          deps.showSuccessToast(
            format === "json"
              ? t("export.success").replace("{format}", "JSON")
              : t("export.success_dpi")
                  .replace("{format}", format === "png" ? "PNG" : "PDF")
                  .replace("{dpi}", String(dpi)),
          );
          onClose();
        } catch (error) {
          console.error("Export error:", error);
          deps.showError(t("export.failed"), failureText(error));
        } finally {
          set({ exporting: false });
        }
      },
    };
  });
}

export type ExportDialogStore = ReturnType<typeof createExportDialogStore>;
