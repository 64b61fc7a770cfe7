import { describe, expect, it, vi } from "vitest";
import { createPrintDialogStore, unprintedBand, type PrintDialogDeps } from "./printDialogStore";
import { bandNoticeParams, inkBoxOf, inkInBand, printedInk, readLabelPaper, type LabelPaper } from "./unprintedBand";

// The LabelWriter 450's 99010 address roll, 27.86 x 88.9 mm as listed, with an 89 x 28 label turned onto it.
const ADDRESS_ROLL: LabelPaper = {
  paperWidth: 27.86, paperHeight: 88.9, turned: true,
  top: 5.84, right: 1.02, bottom: 1.52, left: 1.52,
  labelTop: 1.02, labelRight: 1.52, labelBottom: 1.52, labelLeft: 5.84,
};
const NO_BAND: LabelPaper = { ...ADDRESS_ROLL, paperWidth: 50, paperHeight: 30, turned: false, top: 0, right: 0, bottom: 0, left: 0, labelTop: 0, labelRight: 0, labelBottom: 0, labelLeft: 0 };

describe("the band a printer leaves unprinted", () => {
  it.each([
    ["the whole label", { left: 0, top: 0, right: 89, bottom: 28 }, true],
    ["ink inside the printed area", { left: 6, top: 2, right: 87, bottom: 26 }, false],
    ["ink 5 mm from the left edge, in the 5.84 mm band", { left: 5, top: 2, right: 87, bottom: 26 }, true],
    ["ink at the bottom edge", { left: 6, top: 2, right: 87, bottom: 27 }, true],
    ["no ink", { left: 0, top: 0, right: 0, bottom: 0 }, false],
  ])("%s", (_, ink, lost) => {
    expect(inkInBand(ADDRESS_ROLL, ink, { width: 89, height: 28 })).toBe(lost);
  });

  it("turns the ink with the picture and moves it by the offsets, swapped with the turn", () => {
    const ink = { left: 1, top: 2, right: 10, bottom: 5 };
    expect(printedInk(ink, { width: 50, height: 30 }, 3, 4, false)).toEqual({ left: 4, top: 6, right: 13, bottom: 9 });
    // Turned a quarter clockwise, the label is 30 wide: its left edge comes from the bottom.
    expect(printedInk(ink, { width: 50, height: 30 }, 3, 4, true)).toEqual({ left: 29, top: 4, right: 32, bottom: 13 });
  });

  it("reads only an answer of the paper's shape", () => {
    expect(readLabelPaper(ADDRESS_ROLL)).toEqual(ADDRESS_ROLL);
    expect(readLabelPaper(null)).toBeNull();
    expect(readLabelPaper({ ...ADDRESS_ROLL, top: "5.84" })).toBeNull();
    expect(readLabelPaper({ ...ADDRESS_ROLL, turned: undefined })).toBeNull();
  });

  it("writes the paper as listed and its band in mm", () => {
    expect(bandNoticeParams(ADDRESS_ROLL)).toEqual({ width: "27.86", height: "88.9", top: "5.8", bottom: "1.5", left: "1.5", right: "1" });
  });
});

describe("the ink of a picture", () => {
  // A 4 x 2 picture of white dots with the given dots painted.
  function picture(painted: [number, number, number][]) {
    const data = new Uint8ClampedArray(4 * 2 * 4).fill(255);
    for (const [x, y, grey] of painted) data.fill(grey, (y * 4 + x) * 4, (y * 4 + x) * 4 + 3);
    return { data, width: 4, height: 2 };
  }

  it.each([
    ["nothing inked", [], null],
    ["near white is no ink", [[1, 0, 251]], null],
    ["one dot", [[1, 0, 0]], { left: 10, top: 0, right: 20, bottom: 10 }],
    ["two corners", [[0, 1, 100], [3, 0, 0]], { left: 0, top: 0, right: 40, bottom: 20 }],
  ] as const)("%s", (_, painted, box) => {
    expect(inkBoxOf(picture(painted.map((p) => [...p] as [number, number, number])), { width: 40, height: 20 })).toEqual(box);
  });

  it("ends at the label's edges when the ink reaches the picture's, so a label without a band loses nothing", () => {
    // 50 x 30 mm at 300 dpi, black all over: 590 / 590 * 50 is a hair over 50 when divided first.
    const data = new Uint8ClampedArray(590 * 354 * 4).fill(0);
    const ink = inkBoxOf({ data, width: 590, height: 354 }, { width: 50, height: 30 });
    expect(ink).toEqual({ left: 0, top: 0, right: 50, bottom: 30 });
    expect(inkInBand(NO_BAND, ink!, { width: 50, height: 30 })).toBe(false);
  });
});

describe("the print dialog's notice", () => {
  function setup(paper: unknown, ink: { left: number; top: number; right: number; bottom: number } | null) {
    const deps: PrintDialogDeps = {
      listPrinters: vi.fn(async () => ["LW"]),
      getPrinterDpi: vi.fn(async () => 300),
      printLabel: vi.fn(async () => null),
      getLabelPaper: vi.fn(async () => paper),
      labelSize: () => ({ width: 89, height: 28 }),
      inkBox: () => ink,
      renderPicture: () => "picture",
      showError: vi.fn(),
      showSuccessToast: vi.fn(),
      showWarning: vi.fn(),
      storage: null,
      later: (step) => step(),
    };
    const store = createPrintDialogStore(deps);
    store.getState().restoreSettings();
    return { store, deps };
  }
  const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

  it("names the band when the design reaches into it, on the driver road only", async () => {
    const { store, deps } = setup(ADDRESS_ROLL, { left: 0, top: 0, right: 89, bottom: 28 });
    store.getState().setOpen(true);
    await settle();
    store.getState().renderPreview();
    expect(deps.getLabelPaper).toHaveBeenCalledWith("LW", 89, 28);
    expect(unprintedBand(store.getState(), { width: 89, height: 28 })).toEqual(ADDRESS_ROLL);
    store.getState().setProtocol("ZPL");
    expect(unprintedBand(store.getState(), { width: 89, height: 28 })).toBeNull();
  });

  it("says nothing on a paper without a band, and asks again for the turned label's size", async () => {
    const { store, deps } = setup(NO_BAND, { left: 0, top: 0, right: 89, bottom: 28 });
    store.getState().setOpen(true);
    await settle();
    store.getState().renderPreview();
    expect(unprintedBand(store.getState(), { width: 89, height: 28 })).toBeNull();
    store.getState().toggleRotate90();
    expect(deps.getLabelPaper).toHaveBeenLastCalledWith("LW", 28, 89);
  });
});
