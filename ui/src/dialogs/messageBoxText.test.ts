// @vitest-environment jsdom
// Names from a label store, a file or an error text reach the message boxes
// through their callers; each box shows them as characters, never as markup.
import Swal from "sweetalert2";
import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from "vitest";
import { labelGlobals } from "../editor/model/labelGlobals";
import { createDesignStore } from "../editor/store/designStore";
import { confirmQuestion, showError, showSuccessToast } from "../panels/primitives";
import { createOpenDialogStore } from "./open/openDialogStore";
import { createSaveFlow } from "./save/saveFlow";

const HOSTILE = `<img src=x onerror="window.__pwned=1">Shelf<b>bold</b>`;
const GLOBALS = ["designId", "designKey", "labelName", "labelWidth", "labelHeight", "labelType", "labelMargin", "isNewDesign"];

declare global {
  interface Window {
    __pwned?: number;
  }
}

const boxes = { showError: (title: string, message: string) => void showError(title, message), showSuccessToast: (text: string) => void showSuccessToast(text) };

function openDialog(answer: (command: string) => unknown) {
  const store = createOpenDialogStore({
    invoke: async (command) => answer(command),
    hasUnsavedChanges: () => false,
    loadDesign: () => undefined,
    labelSizeChanged: () => undefined,
    ...boxes,
  });
  store.getState().bind(true, () => undefined);
  return store.getState();
}

function saveFlow(answer: (command: string) => unknown) {
  const design = createDesignStore();
  design.getState().setCanvasSizePixels({ width: 226.77168, height: 113.38584 });
  const flow = createSaveFlow({
    invoke: async (command) => answer(command),
    canvasProblem: () => null,
    renderThumbnail: () => "",
    document: () => design.getState(),
    markDesignAsSaved: () => design.getState().markDesignAsSaved(),
    setLocation: () => undefined,
    ...boxes,
  });
  return flow.getState();
}

const stored = { id: 3, key: "ABCDEFGHIJ", name: HOSTILE, width: 50, height: 30, content: '{"className":"Stage","attrs":{},"children":[]}' };
const storeAnswer = (command: string) => (command === "get_label_by_key" ? stored : command === "list_labels" ? [[], 0] : 41);
// jsdom's files cannot be read: a chosen file stands for itself with what the dialog reads of it.
const chosenFile = (name: string, text: string) => ({ name, size: text.length, text: async () => text }) as unknown as File;
const design = JSON.stringify({ className: "Stage", attrs: {}, children: [{ className: "Layer", children: [] }] });

// caller, what it does, the title and body the box must show.
const cases: [string, () => Promise<unknown>, string, string | null][] = [
  ["opening a stored label", () => openDialog(storeAnswer).openLabel("ABCDEFGHIJ"), `Successfully loaded "${HOSTILE}"`, null],
  ["duplicating a stored label", () => openDialog(storeAnswer).duplicateLabel("ABCDEFGHIJ"), `Duplicated "${HOSTILE} (Copy)" as new label`, null],
  ["importing a file", () => openDialog(storeAnswer).importFile(chosenFile(`${HOSTILE}.json`, design)), `Successfully loaded design from ${HOSTILE}.json`, null],
  ["saving a new label", () => saveFlow(storeAnswer).performSave(HOSTILE), `Design "${HOSTILE}" saved successfully!`, null],
  ["updating a stored label", () => {
    Object.assign(labelGlobals(), { designId: 3, isNewDesign: false, labelName: HOSTILE });
    return saveFlow(storeAnswer).handleSave();
  }, `Design "${HOSTILE}" updated successfully!`, null],
  ["a failed open", () => openDialog(() => Promise.reject(new Error(HOSTILE))).openLabel("X"), "Open Failed", HOSTILE],
  ["a failed save", () => saveFlow(() => Promise.reject(HOSTILE)).performSave("X").catch(() => undefined), "Save Failed", HOSTILE],
  ["an error box", async () => void showError(HOSTILE, HOSTILE), HOSTILE, HOSTILE],
  ["a question", async () => void confirmQuestion(HOSTILE, HOSTILE), HOSTILE, HOSTILE],
];

let focus: MockInstance<HTMLElement["focus"]>;

beforeEach(() => {
  focus = vi.spyOn(HTMLElement.prototype, "focus");
  // jsdom has neither media queries nor scrolling; the boxes use both.
  window.matchMedia ??= ((query: string) => ({ matches: false, media: query, addEventListener() {}, removeEventListener() {} })) as never;
  window.scrollTo = () => {};
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
  vi.spyOn(console, "info").mockImplementation(() => undefined);
  Object.assign(labelGlobals(), { labelName: "rectangle_60x30", labelWidth: 60, labelHeight: 30, labelType: "rectangle", labelMargin: 0, designId: 0, designKey: "", isNewDesign: true });
});
afterEach(async () => {
  const modal = document.querySelector(".swal2-popup:not(.swal2-toast)") !== null;
  focus.mockClear();
  Swal.close();
  await vi.waitFor(() => expect(document.querySelector(".swal2-container")).toBeNull());
  // A closed modal box gives the focus back on a timer of its own: each test
  // waits for it, or it runs after this file's document is gone.
  if (modal) await vi.waitFor(() => expect(focus).toHaveBeenCalled());
  for (const name of GLOBALS) delete (labelGlobals() as Record<string, unknown>)[name];
  vi.restoreAllMocks();
});

describe("message boxes of outside names", () => {
  it.each(cases)("%s shows the name as characters", async (_caller, act, title, body) => {
    await act();
    await vi.waitFor(() => expect(document.querySelector(".swal2-title")?.textContent).toBe(title));
    const popup = document.querySelector(".swal2-popup")!;
    if (body !== null) expect(popup.querySelector(".swal2-html-container")?.textContent).toBe(body);
    expect(popup.querySelector("img:not(.swal2-image), b")).toBeNull();
    expect(window.__pwned).toBeUndefined();
  });
});
