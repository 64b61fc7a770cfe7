import { beforeEach, describe, expect, it, vi } from "vitest";
import { createDesignStore } from "../../editor/store/designStore";
import { createExportDialogStore, type ExportDeps } from "./exportDialogStore";
import { EXPORT_SETTINGS_KEY } from "./exportSettings";

const MOMENT = new Date(Date.UTC(2025, 2, 4, 5, 6, 7, 89));

// The export over a real document store; the save dialog answers `picked`.
function setup(picked: string | null = "/out/file", stored: string | null = null) {
  const kept = new Map<string, string>(stored === null ? [] : [[EXPORT_SETTINGS_KEY, stored]]);
  const design = createDesignStore();
  design.getState().setCanvasSizePixels({ width: 100, height: 50 });
  const written: [string, Uint8Array][] = [];
  // A picture stands in as a text naming how it was drawn.
  const deps: ExportDeps<string> = {
    renderPicture: vi.fn((dpi: number, background: boolean) => `png@${dpi}/${background}`),
    encodePng: vi.fn(async (picture: string) => new TextEncoder().encode(picture)),
    buildPdf: vi.fn(async (picture: string) => new TextEncoder().encode(`pdf of ${picture}`).buffer as ArrayBuffer),
    afterPaint: vi.fn(async () => undefined),
    document: () => design.getState(),
    labelName: () => "Shelf",
    showSaveDialog: vi.fn(async () => picked),
    writeFile: vi.fn(async (path: string, bytes: Uint8Array | ArrayBuffer) => {
      written.push([path, bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes)]);
    }),
    showError: vi.fn(),
    showSuccessToast: vi.fn(),
    storage: { getItem: (key) => kept.get(key) ?? null, setItem: (key, value) => void kept.set(key, value) },
    now: () => MOMENT,
  };
  const store = createExportDialogStore(deps);
  store.getState().restoreSettings();
  return { store, deps, kept, written, text: (i = 0) => new TextDecoder().decode(written[i][1]) };
}

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});

describe("exporting", () => {
  it.each([
    ["png", "Shelf-300dpi-2025-03-04.png", "PNG Image", "png@300/true", "Design successfully exported as PNG (300 DPI)!"],
    ["pdf", "Shelf-300dpi-2025-03-04.pdf", "PDF Document", "pdf of png@300/true", "Design successfully exported as PDF (300 DPI)!"],
    ["json", "Shelf-300dpi-2025-03-04.json", "JSON File", '{\n  "className": "Stage"', "Design successfully exported as JSON!"],
    ["svg", "Shelf-300dpi-2025-03-04.pdf", "PDF Document", "pdf of png@300/true", "Design successfully exported as PDF (300 DPI)!"],
  ])("%s: the file, its filter, the settings kept and the toast", async (format, path, filter, start, toast) => {
    const { store, deps, kept, text } = setup();
    store.setState({ format, dpi: 300, includeBackground: true });
    const onClose = vi.fn();
    await store.getState().exportDesign(onClose);
    expect(deps.showSaveDialog).toHaveBeenCalledWith({ defaultPath: path, filters: [{ name: filter, extensions: [path.split(".").pop()] }] });
    expect(text().startsWith(start)).toBe(true);
    expect(kept.get(EXPORT_SETTINGS_KEY)).toBe(`{"format":"${format}","dpi":300,"includeBackground":true}`);
    expect(deps.showSuccessToast).toHaveBeenCalledWith(toast);
    expect([onClose.mock.calls.length, store.getState().exporting]).toEqual([1, false]);
  });

  it("a JSON export renders nothing, so it works without a canvas stage", async () => {
    const { store, deps, text } = setup();
    deps.renderPicture = () => {
      throw new Error("Konva.Stage is not found!");
    };
    store.setState({ format: "json" });
    await store.getState().exportDesign(() => undefined);
    expect(JSON.parse(text()).exportInfo).toEqual({ format: "Vorpin Design File", version: "1.1", exportedAt: "2025-03-04T05:06:07.089Z" });
  });

  it("a cancelled save dialog writes nothing, keeps no settings, shows nothing and leaves the dialog open", async () => {
    const { store, deps, kept, written } = setup(null);
    const onClose = vi.fn();
    await store.getState().exportDesign(onClose);
    expect([written.length, kept.size, onClose.mock.calls.length]).toEqual([0, 0, 0]);
    expect(deps.showSuccessToast).not.toHaveBeenCalled();
    expect(deps.showError).not.toHaveBeenCalled();
  });

  it.each([
    ["the stage", "renderPicture", "Konva.Stage is not found!"],
    ["the file write", "writeFile", "forbidden path: /out/file"],
  ])("a failure of %s shows Export Failed with its text and keeps the dialog open", async (_what, step, text) => {
    const { store, deps, kept } = setup();
    (deps as unknown as Record<string, unknown>)[step] = step === "writeFile" ? () => Promise.reject(text) : () => {
      throw new Error(text);
    };
    const onClose = vi.fn();
    await store.getState().exportDesign(onClose);
    expect(deps.showError).toHaveBeenCalledWith("Export Failed", text);
    expect([kept.size, onClose.mock.calls.length, store.getState().exporting]).toEqual([0, 0, false]);
  });

  it("shows Exporting... and lets the page paint before drawing the picture", async () => {
    const { store, deps } = setup();
    let painted = () => undefined as void;
    deps.afterPaint = () => new Promise((resolve) => (painted = resolve));
    store.setState({ format: "pdf" });
    const done = store.getState().exportDesign(() => undefined);
    expect([store.getState().exporting, vi.mocked(deps.renderPicture).mock.calls.length]).toEqual([true, 0]);
    painted();
    await done;
    expect([store.getState().exporting, vi.mocked(deps.buildPdf).mock.calls.length]).toEqual([false, 1]);
  });

  it("a second press while an export runs starts nothing", async () => {
    const { store, deps } = setup();
    const first = store.getState().exportDesign(() => undefined);
    await store.getState().exportDesign(() => undefined);
    await first;
    expect(deps.showSaveDialog).toHaveBeenCalledTimes(1);
  });
});

describe("the stored settings", () => {
  it.each([
    ['{"format":"pdf","dpi":600,"includeBackground":true}', { format: "pdf", dpi: 600, includeBackground: true }],
    ['{"format":"","dpi":0,"includeBackground":false}', { format: "png", dpi: 203, includeBackground: false }],
    ['{"format":"svg"}', { format: "svg", dpi: 203, includeBackground: false }],
    ["null", { format: "png", dpi: 203, includeBackground: false }],
    ["{not json", { format: "png", dpi: 203, includeBackground: false }],
  ])("%s restores %j", (stored, expected) => {
    const { store } = setup("/out/file", stored);
    expect(store.getState()).toMatchObject(expected);
  });
});
