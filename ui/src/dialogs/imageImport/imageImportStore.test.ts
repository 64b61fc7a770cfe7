import { describe, expect, it, vi } from "vitest";
import { deferred } from "../deferred";
import { createImageImportStore, type ImportedPicture } from "./imageImportStore";
import { defaultImageSettings, type ImageProcessorSettings } from "./imageSettings";
import type { LoadedPicture, PictureFailure } from "./pictureFile";
import type { PictureRegion } from "./processImage";

const region = {} as PictureRegion;
const label = { width: 227, height: 113 };
const picture: ImportedPicture = { width: 400, height: 200, src: "data:image/png;base64,AA==" };

function setup(stored: Partial<ImageProcessorSettings> = {}) {
  const made: ReturnType<typeof deferred<ImportedPicture | null>>[] = [];
  const deps = {
    loadPicture: vi.fn((_file: File): Promise<LoadedPicture | PictureFailure> => new Promise(() => undefined)),
    releasePicture: vi.fn(),
    showError: vi.fn(),
    loadSettings: () => ({ ...defaultImageSettings, ...stored }),
    saveSettings: vi.fn(),
    makePicture: vi.fn((_region: PictureRegion, _settings: ImageProcessorSettings, _label: typeof label, _isCurrent: () => boolean) => {
      const result = deferred<ImportedPicture | null>();
      made.push(result);
      return result.promise;
    }),
    shapeSide: () => 100,
    addImage: vi.fn(),
  };
  return { store: createImageImportStore(deps), deps, made, onClose: vi.fn() };
}

describe("the image import's Confirm", () => {
  it.each([
    [true, "transparent"],
    [false, "#ffffff"],
  ])("adds the result fitted to the side and keeps the settings (white transparent %s)", async (transparent, fill) => {
    const { store, deps, made, onClose } = setup({ makeWhiteTransparent: transparent });
    const confirmed = store.getState().confirm(region, label, onClose);
    expect(store.getState().confirming).toBe(true);
    made[0].resolve(picture);
    await confirmed;
    expect(deps.makePicture).toHaveBeenCalledWith(region, store.getState().settings, label, expect.any(Function));
    expect(deps.addImage).toHaveBeenCalledWith({
      width: 100, height: 50, fill, src: picture.src, originalWidth: 400, originalHeight: 200,
      cropLeft: 0, cropTop: 0, cropRight: 400, cropBottom: 200,
    });
    expect(deps.saveSettings).toHaveBeenCalledWith(store.getState().settings);
    expect(onClose).toHaveBeenCalledOnce();
    expect(store.getState().confirming).toBe(false);
  });

  it("makes one result at a time", async () => {
    const { store, deps, made, onClose } = setup();
    const first = store.getState().confirm(region, label, onClose);
    await store.getState().confirm(region, label, onClose);
    expect(deps.makePicture).toHaveBeenCalledOnce();
    made[0].resolve(picture);
    await first;
    expect(deps.addImage).toHaveBeenCalledOnce();
  });

  it("drops a result whose preview changed while it was made, and lets Confirm start again", async () => {
    const { store, deps, made, onClose } = setup();
    const dropped = store.getState().confirm(region, label, onClose);
    expect(deps.makePicture.mock.calls[0][3]()).toBe(true);
    store.getState().dropResult();
    expect(deps.makePicture.mock.calls[0][3]()).toBe(false);
    expect(store.getState().confirming).toBe(false);
    made[0].resolve(picture);
    await dropped;
    expect([deps.addImage, deps.saveSettings, onClose].map((f) => f.mock.calls.length)).toEqual([0, 0, 0]);
    const again = store.getState().confirm(region, label, onClose);
    made[1].resolve(picture);
    await again;
    expect(deps.addImage).toHaveBeenCalledOnce();
  });

  it("adds nothing when no result could be made", async () => {
    const { store, deps, made, onClose } = setup();
    const confirmed = store.getState().confirm(region, label, onClose);
    made[0].resolve(null);
    await confirmed;
    expect([deps.addImage, deps.saveSettings, onClose].map((f) => f.mock.calls.length)).toEqual([0, 0, 0]);
    expect(store.getState().confirming).toBe(false);
  });

  it("starts from the stored settings and keeps the ones set", () => {
    const { store } = setup({ threshold: 203.75 });
    expect(store.getState().settings.threshold).toBe(203.75);
    store.getState().setSettings({ ...store.getState().settings, invertColor: true });
    expect(store.getState().settings).toMatchObject({ threshold: 203.75, invertColor: true });
  });
});

describe("the image import's chosen file", () => {
  const file = (name: string) => new File(["x"], name);
  const loaded = (name: string) => ({ image: {}, url: `blob:${name}`, urls: [`blob:${name}`] }) as unknown as LoadedPicture;

  it.each<[string, PictureFailure, string]>([
    ["no picture", { ok: false, reason: "not-picture" }, "The file is not a picture that can be imported: choose a PNG, JPEG, GIF, BMP or WebP file."],
    ["a damaged picture", { ok: false, reason: "damaged" }, "The picture is damaged or incomplete and cannot be read."],
    ["a picture too large", { ok: false, reason: "too-large", width: 20000, height: 20000 }, "The picture is 20000 × 20000 pixels; a picture of at most 50 megapixels can be imported."],
  ])("of %s shows an error box and closes, the dialog never shown", async (_what, failure, message) => {
    const { store, deps, onClose } = setup();
    deps.loadPicture.mockResolvedValueOnce(failure);
    await store.getState().takeFile(file("a.png"), onClose);
    expect(deps.showError).toHaveBeenCalledWith("Image Import Failed", message);
    expect(onClose).toHaveBeenCalledOnce();
    expect(store.getState().loaded).toBeNull();
  });

  it("is shown once its picture loaded, and lets the last one go", async () => {
    const { store, deps, onClose } = setup();
    const [first, second] = [file("a.png"), file("b.png")];
    deps.loadPicture.mockResolvedValueOnce(loaded("a"));
    await store.getState().takeFile(first, onClose);
    expect(store.getState().loaded).toEqual({ file: first, picture: loaded("a") });
    deps.loadPicture.mockResolvedValueOnce({ ok: false, reason: "damaged" });
    await store.getState().takeFile(second, onClose);
    expect(deps.releasePicture).toHaveBeenCalledWith(loaded("a"));
    expect(store.getState().loaded).toBeNull();
    expect(deps.showError).toHaveBeenCalledOnce();
  });

  it("drops the picture of a file chosen before the last one loaded", async () => {
    const { store, deps, onClose } = setup();
    const slow = deferred<LoadedPicture | PictureFailure>();
    deps.loadPicture.mockReturnValueOnce(slow.promise).mockResolvedValueOnce(loaded("b"));
    const [first, second] = [file("a.png"), file("b.png")];
    const taking = store.getState().takeFile(first, onClose);
    await store.getState().takeFile(second, onClose);
    slow.resolve(loaded("a"));
    await taking;
    expect(store.getState().loaded).toEqual({ file: second, picture: loaded("b") });
    expect(deps.releasePicture).toHaveBeenCalledWith(loaded("a"));
    expect(deps.showError).not.toHaveBeenCalled();
  });
});
