import { describe, expect, it, vi } from "vitest";
import { createPrintDialogStore, type PrintDialogDeps } from "./printDialogStore";
import { PRINT_SETTINGS_KEY } from "./printSettings";
import { deferred } from "../deferred";

// Commands that answer from tables; the picture names its resolution.
function setup(dpiAnswers: Record<string, unknown> = {}, stored: string | null = null) {
  const kept = new Map<string, string>(stored === null ? [] : [[PRINT_SETTINGS_KEY, stored]]);
  const asked: string[] = [];
  const deps: PrintDialogDeps = {
    listPrinters: vi.fn(async () => ["A", "B"]),
    getPrinterDpi: vi.fn(async (name: string) => {
      asked.push(name);
      return dpiAnswers[name] ?? null;
    }),
    printLabel: vi.fn(async () => null),
    getLabelPaper: vi.fn(async () => null),
    labelSize: () => ({ width: 50, height: 30 }),
    inkBox: () => null,
    renderPicture: (dpi) => `picture@${dpi}`,
    showError: vi.fn(),
    showWarning: vi.fn(),
    showSuccessToast: vi.fn(),
    storage: { getItem: (key) => kept.get(key) ?? null, setItem: (key, value) => void kept.set(key, value) },
    later: (step) => step(),
  };
  const store = createPrintDialogStore(deps);
  store.getState().restoreSettings();
  return { store, deps, asked, kept };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("the printer's resolution", () => {
  it("is asked once per chosen printer; another printer and back asks again", async () => {
    const { store, asked } = setup({ A: 203, B: 360 });
    store.getState().setOpen(true);
    await settle();
    expect(store.getState().settings.printerName).toBe("A");
    store.getState().setPrinterName("A");
    store.getState().setPrinterName("B");
    await settle();
    expect(store.getState()).toMatchObject({ detectedDpi: 360, settings: { dpi: 360 } });
    store.getState().setPrinterName("A");
    await settle();
    expect(asked).toEqual(["A", "B", "A"]);
    expect(store.getState()).toMatchObject({ detectedDpi: 203, settings: { dpi: 203 } });
  });

  it("a null answer frees the field and leaves the resolution as it was", async () => {
    const { store } = setup({}, '{"printerName":"A","dpi":360}');
    store.getState().setOpen(true);
    await settle();
    expect(store.getState()).toMatchObject({ detectedDpi: null, settings: { dpi: 360 } });
  });

  it.each([
    ["another printer is chosen", (s: ReturnType<typeof setup>["store"]) => s.getState().setPrinterName("B")],
    ["the dialog closes", (s: ReturnType<typeof setup>["store"]) => s.getState().setOpen(false)],
  ])("a late answer is dropped when %s", async (_, meanwhile) => {
    const { store, deps } = setup({}, '{"printerName":"A"}');
    const late = deferred<unknown>();
    vi.mocked(deps.getPrinterDpi).mockImplementationOnce(() => late.promise);
    store.getState().setOpen(true);
    meanwhile(store);
    late.resolve(600);
    await settle();
    expect(store.getState().detectedDpi).not.toBe(600);
    expect(store.getState().settings.dpi).not.toBe(600);
  });

  it("an opening after a dropped answer asks the printer again", async () => {
    const { store, deps, asked } = setup({ A: 300 }, '{"printerName":"A"}');
    const late = deferred<unknown>();
    vi.mocked(deps.getPrinterDpi).mockImplementationOnce(() => late.promise);
    store.getState().setOpen(true);
    store.getState().setOpen(false);
    late.resolve(300);
    await settle();
    store.getState().setOpen(true);
    await settle();
    expect(asked).toEqual(["A"]);
    expect(vi.mocked(deps.getPrinterDpi)).toHaveBeenCalledTimes(2);
    expect(store.getState().detectedDpi).toBe(300);
  });
});

describe("the printer list", () => {
  it("a failed listing shows its text and keeps the previous list", async () => {
    const { store, deps } = setup();
    store.getState().setOpen(true);
    await settle();
    deps.listPrinters = vi.fn(() => Promise.reject("Failed to enumerate printers"));
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    await store.getState().loadPrinters();
    expect(deps.showError).toHaveBeenCalledWith("Failed to Load Printers", "Failed to enumerate printers");
    expect(store.getState()).toMatchObject({ printers: ["A", "B"], listing: false });
  });

  it("a chosen printer that is no longer listed stays chosen", async () => {
    const { store } = setup({}, '{"printerName":"Gone"}');
    store.getState().setOpen(true);
    await settle();
    expect(store.getState().settings.printerName).toBe("Gone");
  });
});

describe("printing", () => {
  it("a second press while a print runs sends nothing", async () => {
    const { store, deps } = setup();
    store.getState().setOpen(true);
    await settle();
    store.getState().renderPreview();
    const onClose = vi.fn();
    await Promise.all([store.getState().print(onClose), store.getState().print(onClose)]);
    expect(deps.printLabel).toHaveBeenCalledTimes(1);
    expect(vi.mocked(deps.printLabel).mock.calls[0][0]).toMatchObject({ printerName: "A", imageData: "picture@203", copies: 1 });
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(store.getState().printing).toBe(false);
  });

  it("a preview still being drawn is not sent: the picture is drawn at the chosen resolution", async () => {
    const { store, deps } = setup();
    const steps: (() => void)[] = [];
    deps.later = (step) => void steps.push(step);
    store.getState().setOpen(true);
    await settle();
    store.getState().renderPreview();
    steps.shift()?.();
    store.getState().setDpi(300);
    store.getState().renderPreview();
    await store.getState().print(() => undefined);
    expect(vi.mocked(deps.printLabel).mock.calls[0][0].imageData).toBe("picture@300");
  });

  it.each([
    ["the back end refuses", () => Promise.reject("Failed to start document: refused"), "Failed to start document: refused"],
    ["the page fails", () => Promise.reject(new Error("broken")), "broken"],
  ])("when %s, the error box shows the failure's text and the dialog stays", async (_, printLabel, text) => {
    const { store, deps } = setup();
    deps.printLabel = vi.fn(printLabel);
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    store.getState().setOpen(true);
    await settle();
    const onClose = vi.fn();
    await store.getState().print(onClose);
    expect(deps.showError).toHaveBeenCalledWith("Print Failed", text);
    expect(onClose).not.toHaveBeenCalled();
  });

  it.each([
    ["null, a job on its way", null, "success"],
    ["a job waiting in a paused queue", { waiting: "The print queue 'A' is paused: the label prints when the queue is resumed" }, "warning"],
  ])("an answer of %s is told as a %s and the dialog closes", async (_, answer, told) => {
    const { store, deps } = setup();
    deps.printLabel = vi.fn(async () => answer);
    store.getState().setOpen(true);
    await settle();
    const onClose = vi.fn();
    await store.getState().print(onClose);
    if (told === "success") {
      expect(deps.showSuccessToast).toHaveBeenCalledWith("Print job sent successfully");
      expect(deps.showWarning).not.toHaveBeenCalled();
    } else {
      expect(deps.showWarning).toHaveBeenCalledWith("Print Job Waiting", (answer as { waiting: string }).waiting);
      expect(deps.showSuccessToast).not.toHaveBeenCalled();
    }
    expect(deps.showError).not.toHaveBeenCalled();
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe("stored settings", () => {
  it("are written once restored and after every change, without the copies", async () => {
    const { store, kept } = setup({}, '{"printerName":"B","dpi":0}');
    expect(kept.get(PRINT_SETTINGS_KEY)).toBe(
      '{"printerName":"B","protocol":"windows_printing","dpi":203,"offsetX":0,"offsetY":0,"rotate90":false,"printDepth":12}',
    );
    store.getState().toggleRotate90();
    store.getState().setCopies(4);
    expect(JSON.parse(kept.get(PRINT_SETTINGS_KEY) ?? "")).toMatchObject({ rotate90: true });
    expect(kept.get(PRINT_SETTINGS_KEY)).not.toContain("copies");
  });
});
