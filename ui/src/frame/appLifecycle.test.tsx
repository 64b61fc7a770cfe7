// @vitest-environment jsdom
import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LABEL_SETTINGS_KEY } from "../editor/model/labelSettings";
import { FakeShell } from "../platform/fakeShell";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

let shell: FakeShell | undefined;
// Undone after every test, also one that failed or timed out half-way, so
// that no listener of one test reaches the next.
const cleanups: (() => void)[] = [];

// Starts the page's lifecycle; the returned stop runs once, here or after the test.
function start(page: { startAppLifecycle: () => () => void }): () => void {
  let stopped = false;
  const stopOnce = page.startAppLifecycle();
  const stop = () => {
    if (stopped) return;
    stopped = true;
    stopOnce();
  };
  cleanups.push(stop);
  return stop;
}

// A fresh page: new bridge, stores and lifecycle modules, as on a page load.
async function loadPage(inShell: boolean) {
  if (inShell) shell = new FakeShell();
  vi.resetModules();
  const lifecycle = await import("./appLifecycle");
  const { designStore } = await import("../editor/store/designStore");
  const { uiStore } = await import("../editor/store/uiStore");
  return { ...lifecycle, designStore, uiStore };
}

const settle = async () => {
  for (let i = 0; i < 5; i++) await Promise.resolve();
};

beforeEach(() => {
  vi.useFakeTimers();
  Object.assign(window, { labelWidth: 80, labelHeight: 40, labelMargin: 0, labelType: "rectangle" });
});

afterEach(() => {
  for (const cleanup of cleanups.splice(0).reverse()) cleanup();
  shell?.remove();
  shell = undefined;
  vi.useRealTimers();
  localStorage.clear();
  delete window.saveDialogRef;
});

describe("inside the shell", () => {
  it("listens for close requests and the about event, and reports frontend after 100 ms", async () => {
    const page = await loadPage(true);
    const stop = start(page);
    await settle();
    expect(shell!.commands()).toEqual(["plugin:event|listen vorpin://close-requested", "plugin:event|listen show-about"]);
    await vi.advanceTimersByTimeAsync(100);
    expect(shell!.calls.at(-1)).toMatchObject({ cmd: "set_complete", args: { task: "frontend" } });

    shell!.sendEvent("show-about");
    expect(page.uiStore.getState().isAboutDialogOpen).toBe(true);

    stop();
    await settle();
    expect(shell!.commands().slice(-2).sort()).toEqual(["plugin:event|unlisten show-about", "plugin:event|unlisten vorpin://close-requested"]);
  });

  it("quits on a close request without unsaved changes, keeping the label settings", async () => {
    const page = await loadPage(true);
    const stop = start(page);
    await settle();
    shell!.sendEvent("vorpin://close-requested");
    await settle();
    expect(shell!.commands()).toContain("quit_app");
    expect(shell!.commands()).not.toContain("plugin:window|destroy");
    expect(JSON.parse(localStorage.getItem(LABEL_SETTINGS_KEY)!)).toMatchObject({ widthMm: 80, heightMm: 40 });
    stop();
  });

  it("hands the quit to the save prompt when there are unsaved changes", async () => {
    const page = await loadPage(true);
    const waiting: (() => Promise<void>)[] = [];
    window.saveDialogRef = { showSavePromptForAction: (action: () => Promise<void>) => waiting.push(action) };
    page.designStore.getState().markDesignAsChanged();
    const stop = start(page);
    await settle();
    shell!.sendEvent("vorpin://close-requested");
    await settle();
    expect(waiting).toHaveLength(1);
    expect(shell!.commands()).not.toContain("quit_app");
    expect(shell!.commands()).not.toContain("plugin:window|destroy");

    await waiting[0]();
    expect(shell!.commands()).toContain("quit_app");
    stop();
  });

  it("sends nothing when unmounted before the hand-shake timer", async () => {
    const page = await loadPage(true);
    const stop = start(page);
    await settle();
    stop();
    await vi.advanceTimersByTimeAsync(1000);
    expect(shell!.commands()).not.toContain("set_complete");
  });
});

describe("outside the shell", () => {
  it("only keeps the label settings when the page goes", async () => {
    const page = await loadPage(false);
    const stop = start(page);
    await vi.advanceTimersByTimeAsync(1000);
    expect(localStorage.getItem(LABEL_SETTINGS_KEY)).toBeNull();
    window.dispatchEvent(new Event("beforeunload"));
    expect(JSON.parse(localStorage.getItem(LABEL_SETTINGS_KEY)!)).toMatchObject({ widthMm: 80, heightMm: 40 });

    stop();
    localStorage.clear();
    window.dispatchEvent(new Event("beforeunload"));
    expect(localStorage.getItem(LABEL_SETTINGS_KEY)).toBeNull();
  });
});

describe("App", () => {
  it("renders the root shell around the layout area", async () => {
    vi.spyOn(console, "log").mockImplementation(() => undefined);
    vi.resetModules();
    // The canvas needs a browser (Konva); the page tests on the real program show it.
    vi.doMock("./MainLayout", () => ({ MainLayout: () => <div data-testid="main-layout" /> }));
    const { App } = await import("./App");
    const container = document.createElement("div");
    cleanups.push(() => {
      vi.doUnmock("./MainLayout");
      vi.restoreAllMocks();
    });
    const root = createRoot(container);
    act(() => root.render(<App />));
    cleanups.push(() => act(() => root.unmount()));
    const shellElement = container.firstElementChild!;
    expect(shellElement.className).toBe("app-root-shell font-sans");
    expect(shellElement.querySelector("[data-testid=main-layout]")).not.toBeNull();
  });
});
