import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { labelGlobals } from "../../editor/model/labelGlobals";
import { createOpenDialogStore, type OpenDialogDeps } from "./openDialogStore";

const NAMES = ["designId", "designKey", "labelName", "labelWidth", "labelHeight", "labelType", "labelMargin", "isNewDesign", "saveDialogRef"];

function setup(answer: (command: string, args: Record<string, unknown>) => Promise<unknown>) {
  const calls: [string, Record<string, unknown>][] = [];
  const deps: OpenDialogDeps = {
    invoke: (command, args) => {
      calls.push([command, args]);
      return answer(command, args);
    },
    hasUnsavedChanges: () => false,
    loadDesign: vi.fn(),
    labelSizeChanged: vi.fn(),
    showError: vi.fn(),
    showSuccessToast: vi.fn(),
  };
  const store = createOpenDialogStore(deps);
  const onClose = vi.fn();
  store.getState().bind(true, onClose);
  return { store, deps, calls, onClose };
}

const listReply = async (command: string) => (command === "list_labels" ? [[], 0] : null);

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
});
afterEach(() => {
  for (const name of NAMES) delete (labelGlobals() as Record<string, unknown>)[name];
  vi.restoreAllMocks();
});

describe("the open dialog's actions", () => {
  it("sends the search text as typed and null for an empty field", async () => {
    const { store, calls } = setup(listReply);
    store.getState().setSearchText("  50% off_it's ");
    store.getState().search();
    await store.getState().fetch();
    expect(calls.map(([, args]) => (args.args as { keyword: unknown }).keyword)).toEqual([null, "  50% off_it's ", "  50% off_it's "]);
  });

  it.each([
    ["the open label", 7, { designId: undefined, designKey: "", isNewDesign: true }],
    ["another label", 8, { designId: 7, designKey: "ABCDEFGHIJ", isNewDesign: false }],
  ])("deleting %s leaves the editor's design %j", async (_what, deletedId, expected) => {
    Object.assign(labelGlobals(), { designId: 7, designKey: "ABCDEFGHIJ", isNewDesign: false, labelName: "Shelf" });
    const { store } = setup(listReply);
    store.getState().requestDelete({ id: deletedId } as never);
    await store.getState().confirmDelete();
    expect(store.getState().pendingDelete).toBeNull();
    expect(labelGlobals()).toMatchObject({ ...expected, labelName: "Shelf" });
  });

  it("after the one label of the last page is deleted, shows the page before it", async () => {
    // 17 labels at 16 a page; the store answers from a list that the delete shortens.
    let stored = Array.from({ length: 17 }, (_, i) => [i + 1, `L${i + 1}`, "", `KEY${i}`, 50, 30, "", "t"]);
    const { store, calls } = setup(async (command, args) => {
      if (command === "delete_label") stored = stored.filter(([id]) => id !== args.id);
      const { offset, limit } = (args.args ?? {}) as { offset: number; limit: number };
      return command === "list_labels" ? [stored.slice(offset, offset + limit), stored.length] : null;
    });
    await store.getState().fetch();
    store.getState().next();
    await vi.waitFor(() => expect(store.getState().cards.map((card) => card.id)).toEqual([17]));
    store.getState().requestDelete(store.getState().cards[0]);
    await store.getState().confirmDelete();
    await vi.waitFor(() => expect(store.getState().loading).toBe(false));
    expect(store.getState()).toMatchObject({ page: 1, total: 16 });
    expect(store.getState().cards).toHaveLength(16);
    const offsets = calls.filter(([command]) => command === "list_labels").map(([, args]) => (args.args as { offset: number }).offset);
    expect(offsets.slice(-2)).toEqual([16, 0]);
  });

  it("imports a design as a new one without the file's key", async () => {
    Object.assign(labelGlobals(), { designId: 7, designKey: "ABCDEFGHIJ", isNewDesign: false });
    const { store, deps, onClose } = setup(listReply);
    const file = { className: "Stage", attrs: { width: 189, height: 113 }, children: [{ className: "Layer", children: [] }],
      labelProperties: { designKey: "ABCDEFGHIJ", name: "Shelf", labelWidth: 50, labelHeight: 30, labelType: "rectangle" } };
    await store.getState().importFile(new File([JSON.stringify(file)], "shelf.json"));
    expect(labelGlobals()).toMatchObject({ designId: undefined, designKey: "", isNewDesign: true, labelName: "Shelf", labelWidth: 50, labelHeight: 30 });
    expect(deps.labelSizeChanged).toHaveBeenCalledWith(50, 30);
    expect(deps.showSuccessToast).toHaveBeenCalledWith("Successfully loaded design from shelf.json");
    expect(onClose).toHaveBeenCalled();
  });

  it("hands an action to the unsaved-changes prompt only when the document has changes", () => {
    const prompt = vi.fn();
    labelGlobals().saveDialogRef = { showSavePromptForAction: prompt };
    const { store, deps } = setup(listReply);
    const action = vi.fn();
    store.getState().guard(action);
    expect(action).toHaveBeenCalledTimes(1);
    deps.hasUnsavedChanges = () => true;
    store.getState().guard(action);
    expect(prompt).toHaveBeenCalledWith(action);
    expect(action).toHaveBeenCalledTimes(1);
  });

  // A design of records kept as stored (version 1), so a broken one reaches the loader's checks.
  const stageOf = (shapes: unknown[]) => JSON.stringify({ className: "Stage", children: [], version: 1, designContent: shapes });
  const rects = (n: number) => Array.from({ length: n }, (_, i) => ({ id: `r${i}`, type: "rectangle", x: 10, y: 10, width: 20, height: 10 }));

  it.each([
    ["a file over 20 MB", new File([new Uint8Array(20 * 1024 * 1024 + 1)], "big.json"), "The file is 20.000001 MB; a design file may be at most 20.000000 MB."],
    ["10,001 shapes", new File([stageOf(rects(10_001))], "many.json"), "The design holds 10001 shapes; at most 10000 can be loaded."],
  ])("refuses %s before loading anything", async (_what, file, message) => {
    const { store, deps } = setup(listReply);
    const read = vi.spyOn(file, "text");
    await store.getState().importFile(file);
    expect(deps.showError).toHaveBeenCalledWith("Open Failed", message);
    expect(deps.loadDesign).not.toHaveBeenCalled();
    expect(deps.showSuccessToast).not.toHaveBeenCalled();
    expect(read).toHaveBeenCalledTimes(file.size > 20 * 1024 * 1024 ? 0 : 1);
  });

  it.each([
    ["10,000 shapes", rects(10_000), null, 10_000],
    ["some invalid shapes", [...rects(2), { id: "bad", type: "rectangle", x: 1, y: 1, width: -1, height: 1 }], "Design loaded: 1 of 3 shapes were dropped or changed.", 2],
    // Without `version` the records are converted: one without a kind becomes a rectangle, one of an unknown
    // kind is dropped, a number past any label falls back; each counts.
    ["a file of odd records", [...rects(2), { id: "t", x: 5, y: 5, text: "Hi" }, { id: "k", type: "sticker" }, { id: "far", type: "circle", x: 1e308 }], "Design loaded: 3 of 5 shapes were dropped or changed.", 4, false],
    ["only invalid shapes", [{ id: "bad", type: "rectangle", x: 1, y: 1, width: "wide", height: 1 }], "Design loaded but all shapes were invalid. Opening empty design.", 0],
  ])("imports %s, a warning taking the success toast's place", async (_what, shapes, warning, loaded, asStored = true) => {
    const { store, deps } = setup(listReply);
    const file = asStored ? stageOf(shapes) : JSON.stringify({ className: "Stage", children: [], designContent: shapes });
    await store.getState().importFile(new File([file], "some.json"));
    expect(vi.mocked(deps.loadDesign).mock.calls[0][0]).toHaveLength(loaded);
    if (warning === null) {
      expect(deps.showSuccessToast).toHaveBeenCalledWith("Successfully loaded design from some.json");
      expect(deps.showError).not.toHaveBeenCalled();
    } else {
      expect(deps.showError).toHaveBeenCalledWith("Open Warning", warning);
      expect(deps.showSuccessToast).not.toHaveBeenCalled();
    }
  });

  const storedRow = (width: unknown, height: unknown, shapes: unknown[]) => ({
    id: 4, key: "KEY0000004", name: "Shelf", width, height, shape_type: "rectangle", margin: 0,
    content: JSON.stringify({ className: "Stage", attrs: {}, children: [{ className: "Layer", attrs: {}, children: shapes.map((attrs) => ({ className: "Rect", attrs })) }] }),
  });

  it.each<[string, unknown, unknown, unknown[], [number, number], string | null]>([
    ["a label as stored", 50, 30, rects(1), [50, 30], null],
    ["a stored label of -50 x -30 mm", -50, -30, rects(1), [60, 30], "The label size -50 × -30 mm is outside 10 to 200 mm a side; the design opens at 60 × 30 mm."],
    ["a stored label of 0 x 0 mm", 0, 0, [], [60, 30], "The label size 0 × 0 mm is outside 10 to 200 mm a side; the design opens at 60 × 30 mm."],
    ["one side too long", 500, 40, rects(1), [60, 40], "The label size 500 × 40 mm is outside 10 to 200 mm a side; the design opens at 60 × 40 mm."],
    ["a shape with a font size past any label", 50, 30, [{ id: "t", type: "text", x: 5, y: 5, fontSize: 1e308 }], [50, 30], "Design loaded: 1 of 1 shapes were dropped or changed."],
    ["both", -50, -30, [...rects(1), { id: "x", type: "nope" }], [60, 30], "The label size -50 × -30 mm is outside 10 to 200 mm a side; the design opens at 60 × 30 mm. Design loaded: 1 of 2 shapes were dropped or changed."],
  ])("opens %s, a warning taking the success toast's place when it did not load as stored", async (_what, width, height, shapes, [w, h], warning) => {
    const { store, deps, onClose } = setup(async (command) => (command === "get_label_by_key" ? storedRow(width, height, shapes) : [[], 0]));
    await store.getState().openLabel("KEY0000004");
    expect(labelGlobals().labelWidth).toBeCloseTo(w, 6);
    expect(labelGlobals().labelHeight).toBeCloseTo(h, 6);
    expect(deps.labelSizeChanged).toHaveBeenCalledTimes(1);
    if (warning === null) {
      expect(deps.showSuccessToast).toHaveBeenCalledWith('Successfully loaded "Shelf"');
      expect(deps.showError).not.toHaveBeenCalled();
    } else {
      expect(deps.showError).toHaveBeenCalledWith("Open Warning", warning);
      expect(deps.showSuccessToast).not.toHaveBeenCalled();
    }
    expect(onClose).toHaveBeenCalled();
  });
});
