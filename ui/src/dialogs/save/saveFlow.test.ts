import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { labelGlobals } from "../../editor/model/labelGlobals";
import { createDesignStore } from "../../editor/store/designStore";
import { createSaveFlow, type SaveDeps } from "./saveFlow";
import { deferred } from "../deferred";

type Call = [string, Record<string, unknown>];

// The save logic over a real document store; commands answer from `answer`.
function setup(answer: (command: string, args: Record<string, unknown>) => Promise<unknown> = async (c) =>
  c === "save_label" ? 41 : null) {
  const design = createDesignStore();
  design.getState().setCanvasSizePixels({ width: 226.77168, height: 113.38584 });
  const calls: Call[] = [];
  const deps: SaveDeps = {
    invoke: (command, args) => {
      calls.push([command, args]);
      return answer(command, args);
    },
    canvasProblem: () => null,
    renderThumbnail: () => "data:image/png;base64,THUMB",
    document: () => design.getState(),
    markDesignAsSaved: () => design.getState().markDesignAsSaved(),
    showError: vi.fn(),
    showSuccessToast: vi.fn(),
    setLocation: vi.fn(),
  };
  const flow = createSaveFlow(deps);
  flow.getState().mount({});
  return { flow, design, calls, deps };
}

const GLOBALS = { labelName: "rectangle_60x30", labelWidth: 60, labelHeight: 30, labelType: "rectangle", labelMargin: 0 };

beforeEach(() => {
  Object.assign(labelGlobals(), GLOBALS, { designId: 0, designKey: "", isNewDesign: true });
  vi.spyOn(console, "info").mockImplementation(() => undefined);
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});
afterEach(() => {
  for (const name of ["designId", "designKey", "isNewDesign", ...Object.keys(GLOBALS)]) {
    delete (labelGlobals() as Record<string, unknown>)[name];
  }
  vi.restoreAllMocks();
});

describe("performSave", () => {
  it("inserts a new design with its compact stage tree and a fresh key, then updates the same row", async () => {
    const { flow, design, calls, deps } = setup();
    design.getState().addShape("text", { text: "Hello" });
    await flow.getState().performSave("Shelf");
    const [command, { args }] = calls[0] as [string, { args: Record<string, unknown> }];
    expect(command).toBe("save_label");
    expect(Object.keys(args)).toEqual(["name", "description", "key", "width", "height", "shape_type", "margin", "content", "thumbnail"]);
    expect(args).toMatchObject({ name: "Shelf", description: "hello", width: 60, height: 30, shape_type: "rectangle", margin: 0 });
    expect(args.key).toMatch(/^[A-Za-z0-9]{10}$/);
    expect(args.content).toMatch(/^\{"className":"Stage","attrs":\{"width":226.77168,"height":113.38584\},"children":\[\{"className":"Layer","attrs":\{\},"children":\[\{"className":"Rect","attrs":\{"id":/);
    const { designId, designKey, labelName, isNewDesign } = labelGlobals();
    expect({ designId, designKey, labelName, isNewDesign }).toEqual({ designId: 41, designKey: args.key, labelName: "Shelf", isNewDesign: false });
    expect(design.getState().hasUnsavedChanges).toBe(false);
    expect(deps.showSuccessToast).toHaveBeenLastCalledWith('Design "Shelf" saved successfully!');

    design.getState().markDesignAsChanged();
    await flow.getState().handleSave();
    const [second, { args: update }] = calls[1] as [string, { args: Record<string, unknown> }];
    expect(second).toBe("update_label");
    expect(Object.keys(update)).toEqual(["id", "name", "description", "width", "height", "shape_type", "margin", "content", "thumbnail"]);
    expect(update).toMatchObject({ id: 41, name: "Shelf" });
    expect(labelGlobals().designKey).toBe(args.key);
    expect(deps.showSuccessToast).toHaveBeenLastCalledWith('Design "Shelf" updated successfully!');
  });

  it("stores an empty design byte for byte, and a stored design without a name as New Label", async () => {
    const { flow, calls } = setup();
    await flow.getState().performSave("Empty");
    expect((calls[0][1].args as Record<string, unknown>).content).toBe(
      '{"className":"Stage","attrs":{"width":226.77168,"height":113.38584},"children":[{"className":"Layer","attrs":{},"children":[]}]}',
    );
    labelGlobals().labelName = "";
    await flow.getState().handleSave();
    expect(calls[1][0]).toBe("update_label");
    expect((calls[1][1].args as Record<string, unknown>).name).toBe("New Label");
  });

  it.each([
    ["a stage", () => "Stage is not found!", "Stage is not found!"],
    ["the store", () => null, "Label not found"],
  ])("a failure of %s shows Save Failed, fails the caller and leaves the design unsaved and new", async (_what, problem, text) => {
    const { flow, design, deps } = setup(async () => Promise.reject("Label not found"));
    deps.canvasProblem = problem;
    design.getState().markDesignAsChanged();
    await expect(flow.getState().performSave("X")).rejects.toBeDefined();
    expect(deps.showError).toHaveBeenCalledWith("Save Failed", text);
    expect(design.getState().hasUnsavedChanges).toBe(true);
    expect([labelGlobals().designId, labelGlobals().designKey, labelGlobals().isNewDesign]).toEqual([0, "", true]);
  });

  it("a change made while the thumbnail is drawn in slices is saved, with a thumbnail drawn at once", async () => {
    const { flow, design, calls, deps } = setup();
    Object.assign(labelGlobals(), { designId: 7, isNewDesign: false });
    design.getState().addShape("text", { text: "First" });
    const drawn: [number, boolean][] = [];
    deps.renderThumbnail = async (shapes, _size, sliced) => {
      drawn.push([shapes.length, sliced]);
      if (sliced) design.getState().addShape("text", { text: "Second" });
      return sliced ? "data:image/png;base64,OLD" : "data:image/png;base64,NEW";
    };
    await flow.getState().performSave("Both");
    const args = calls[0][1].args as Record<string, unknown>;
    expect(drawn).toEqual([[1, true], [2, false]]);
    expect(args).toMatchObject({ description: "first second", thumbnail: "data:image/png;base64,NEW" });
    expect(JSON.parse(args.content as string).children[0].children).toHaveLength(2);
    expect(design.getState().hasUnsavedChanges).toBe(false);
  });

  it.each([
    ["a new design", { designId: 0, designKey: "", isNewDesign: true }, "save_label"],
    ["a stored design", { designId: 7, designKey: "K7", isNewDesign: false }, "update_label"],
  ])("%s replaced by another while its thumbnail is drawn is stored as it was, under its own label", async (_what, label, command) => {
    const { flow, design, calls, deps } = setup();
    Object.assign(labelGlobals(), label);
    design.getState().addShape("text", { text: "First" });
    deps.renderThumbnail = async () => {
      // Another design is opened: its label in the globals, its shapes on the canvas.
      Object.assign(labelGlobals(), { designId: 9, designKey: "K9", isNewDesign: false, labelWidth: 100 });
      design.getState().loadDesign([{ id: "other", type: "rectangle", x: 1, y: 1, width: 5, height: 5 }]);
      design.getState().markDesignAsChanged();
      return "data:image/png;base64,OTHER";
    };
    await flow.getState().performSave("Mine");
    expect(calls.map(([c]) => c)).toEqual([command]);
    const args = calls[0][1].args as Record<string, unknown>;
    expect(args).toMatchObject({ name: "Mine", description: "first", thumbnail: "", width: 60 });
    if (label.isNewDesign) expect(args.key).not.toBe("K9");
    else expect(args.id).toBe(7);
    // The other design keeps its own row and stays unsaved.
    expect([labelGlobals().designId, labelGlobals().designKey]).toEqual([9, "K9"]);
    expect(design.getState().hasUnsavedChanges).toBe(true);
  });

  it("a failed thumbnail stores the label with an empty one", async () => {
    const { flow, calls, deps } = setup();
    deps.renderThumbnail = () => {
      throw new Error("no canvas");
    };
    await flow.getState().performSave("X");
    expect((calls[0][1].args as Record<string, unknown>).thumbnail).toBe("");
  });

  it.each([
    ["a shape edit", (design: ReturnType<typeof createDesignStore>) => design.getState().addShape("rectangle")],
    ["a rename", (design: ReturnType<typeof createDesignStore>) => {
      labelGlobals().labelName = "Renamed";
      design.getState().markDesignAsChanged();
    }],
  ])("%s made while the command runs keeps the design unsaved", async (_what, change) => {
    const answer = deferred<unknown>();
    const { flow, design, calls } = setup(() => answer.promise);
    Object.assign(labelGlobals(), { designId: 7, isNewDesign: false });
    design.getState().markDesignAsChanged();
    const saving = flow.getState().performSave("Kept");
    await vi.waitFor(() => expect(calls).toHaveLength(1));
    change(design);
    answer.resolve(null);
    await saving;
    expect(design.getState().hasUnsavedChanges).toBe(true);
  });

  it("a second save confirmed before the first answers waits for it and updates the row it inserted", async () => {
    const answers = [deferred<unknown>(), deferred<unknown>()];
    let next = 0;
    const { flow, calls } = setup(() => answers[next++].promise);
    const first = flow.getState().confirmName("One");
    const second = flow.getState().confirmName("Two");
    await vi.waitFor(() => expect(calls).toHaveLength(1));
    expect(calls.map(([command]) => command)).toEqual(["save_label"]);
    expect(flow.getState().saving).toBe(true);
    answers[0].resolve(12);
    await vi.waitFor(() => expect(calls).toHaveLength(2));
    expect(calls[1][0]).toBe("update_label");
    expect((calls[1][1].args as Record<string, unknown>)).toMatchObject({ id: 12, name: "Two" });
    answers[1].resolve(null);
    await Promise.all([first, second]);
    expect(flow.getState().saving).toBe(false);
  });
});

describe("the Save button on a new design", () => {
  it.each([
    // The header's name, what the dialog proposes, the label name afterwards.
    ["", "rectangle_80x40", "rectangle_80x40"],
    ["New Label", "rectangle_80x40", "rectangle_80x40"],
    ["New Design", "rectangle_80x40", "rectangle_80x40"],
    ["rectangle_60x30", "rectangle_80x40", "rectangle_80x40"],
    ["Shelf A (Copy)", "Shelf A (Copy)", "Shelf A (Copy)"],
    ["  Imported shelf ", "Imported shelf", "  Imported shelf "],
  ])("with the header showing %j proposes %j", (shown, proposed, after) => {
    const { flow } = setup();
    // The name confirmed at an earlier save plays no part.
    flow.setState({ rememberedName: "Shelf A" });
    Object.assign(labelGlobals(), { labelName: shown, labelWidth: 80, labelHeight: 40 });
    flow.getState().handleSave();
    expect(flow.getState()).toMatchObject({ isNameDialogOpen: true, rememberedName: proposed });
    expect(labelGlobals().labelName).toBe(after);
  });
});

describe("the unsaved-changes prompt", () => {
  it("Don't Save runs the waiting action; Cancel drops it", async () => {
    const { flow, calls } = setup();
    const action = vi.fn();
    flow.getState().showSavePromptForAction(action);
    expect(flow.getState().isPromptOpen).toBe(true);
    await flow.getState().dontSave();
    expect([action.mock.calls.length, flow.getState().isPromptOpen, calls.length]).toEqual([1, false, 0]);
    flow.getState().showSavePromptForAction(action);
    flow.getState().cancelPrompt();
    await flow.getState().dontSave();
    expect(action).toHaveBeenCalledTimes(1);
  });

  it("Save & Continue on a new design asks for a name and runs the action after the save", async () => {
    const { flow, calls } = setup();
    const order: string[] = [];
    flow.getState().showSavePromptForAction(() => void order.push(`action after ${calls.length} calls`));
    await flow.getState().saveAndContinue();
    expect(flow.getState()).toMatchObject({ isPromptOpen: false, isNameDialogOpen: true });
    await flow.getState().confirmName("Named");
    expect(order).toEqual(["action after 1 calls"]);
    expect(calls[0][0]).toBe("save_label");
  });

  it("Save & Continue, then cancelling the name dialog, stores nothing and drops the action", async () => {
    const { flow, calls } = setup();
    const action = vi.fn();
    flow.getState().showSavePromptForAction(action);
    await flow.getState().saveAndContinue();
    flow.getState().closeNameDialog();
    await flow.getState().confirmName("Later");
    expect([calls.length, action.mock.calls.length]).toEqual([1, 0]);
  });

  it("Save & Continue on a stored design that fails to save shows the prompt again with the action waiting", async () => {
    let fail = true;
    const { flow, calls } = setup(async () => (fail ? Promise.reject("Label not found") : null));
    Object.assign(labelGlobals(), { designId: 3, isNewDesign: false });
    const action = vi.fn();
    flow.getState().showSavePromptForAction(action);
    await flow.getState().saveAndContinue();
    expect([flow.getState().isPromptOpen, action.mock.calls.length]).toEqual([true, 0]);
    fail = false;
    await flow.getState().saveAndContinue();
    expect([flow.getState().isPromptOpen, action.mock.calls.length, calls.length]).toEqual([false, 1, 2]);
  });

  it("a prompt for a URL moves the page there through the caller's hook, else itself", async () => {
    const { flow, deps } = setup();
    flow.getState().showSavePrompt("/");
    await flow.getState().dontSave();
    expect(deps.setLocation).toHaveBeenCalledWith("/");
    const navigate = vi.fn();
    flow.getState().setCallbacks({ onNavigateAfterSave: navigate });
    flow.getState().showSavePrompt("/other");
    await flow.getState().dontSave();
    expect(navigate).toHaveBeenCalledWith("/other");
  });
});
