import { describe, expect, it, vi } from "vitest";
import { createCloseHandling, type CloseServices } from "./closeRequest";

// Services that record what the closing sequence did, in order.
function recordingServices(options: {
  unsaved?: boolean;
  prompt?: boolean;
  quitFails?: boolean;
  destroyFails?: boolean;
  saveFails?: boolean;
  quit?: () => Promise<unknown>;
}) {
  const steps: string[] = [];
  const waiting: (() => Promise<void>)[] = [];
  const services: CloseServices = {
    hasUnsavedChanges: () => options.unsaved ?? false,
    savePromptForAction: () =>
      options.prompt
        ? (action) => {
            steps.push("prompt");
            waiting.push(action);
          }
        : undefined,
    saveLabelSettings: () => {
      steps.push("save settings");
      if (options.saveFails) throw new Error("storage full");
    },
    quitApp: () => {
      steps.push("quit_app");
      if (options.quit) return options.quit();
      return options.quitFails ? Promise.reject("no back end") : Promise.resolve(null);
    },
    destroyWindow: () => {
      steps.push("destroy");
      return options.destroyFails ? Promise.reject("gone") : Promise.resolve();
    },
  };
  return { services, steps, waiting };
}

function request(fails = false) {
  return {
    prevented: false,
    preventDefault() {
      if (fails) throw new Error("cannot prevent");
      this.prevented = true;
    },
  };
}

describe("the main window's close request", () => {
  it.each([
    ["no unsaved changes: quits at once", { unsaved: false, prompt: true }, ["save settings", "quit_app"]],
    ["unsaved changes and a prompt: hands the quit over", { unsaved: true, prompt: true }, ["prompt"]],
    ["unsaved changes but no prompt: quits at once", { unsaved: true, prompt: false }, ["save settings", "quit_app"]],
    ["quit_app failing: the window is destroyed", { quitFails: true }, ["save settings", "quit_app", "destroy"]],
    ["destroy failing too: nothing more", { quitFails: true, destroyFails: true }, ["save settings", "quit_app", "destroy"]],
    ["settings that cannot be saved: still quits", { saveFails: true }, ["save settings", "quit_app"]],
  ])("%s", async (_, options, steps) => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const { services, steps: seen } = recordingServices(options);
    const close = request();
    await createCloseHandling(services).onCloseRequested(close);
    expect(close.prevented).toBe(true);
    expect(seen).toEqual(steps);
    warn.mockRestore();
  });

  it("runs the waiting quit when the prompt lets the close go ahead", async () => {
    const { services, steps, waiting } = recordingServices({ unsaved: true, prompt: true });
    const handling = createCloseHandling(services);
    await handling.onCloseRequested(request());
    expect(handling.isClosing()).toBe(false);
    await waiting[0]();
    expect(steps).toEqual(["prompt", "save settings", "quit_app"]);
    expect(handling.isClosing()).toBe(true);
  });

  it("asks again on a later close when the prompt was cancelled", async () => {
    const { services, steps } = recordingServices({ unsaved: true, prompt: true });
    const handling = createCloseHandling(services);
    const first = request();
    const second = request();
    await handling.onCloseRequested(first);
    await handling.onCloseRequested(second);
    expect([first.prevented, second.prevented]).toEqual([true, true]);
    expect(steps).toEqual(["prompt", "prompt"]);
  });

  it("lets a second request through while quitting, without a new prompt", async () => {
    let finishQuit!: () => void;
    const { services, steps } = recordingServices({
      unsaved: true,
      prompt: false,
      quit: () => new Promise<void>((resolve) => (finishQuit = resolve)),
    });
    const handling = createCloseHandling(services);
    const quitting = handling.onCloseRequested(request());
    const second = request();
    await handling.onCloseRequested(second);
    expect(second.prevented).toBe(false);
    finishQuit();
    await quitting;
    expect(steps).toEqual(["save settings", "quit_app"]);
  });

  it("goes on when the close cannot be prevented", async () => {
    const { services, steps } = recordingServices({});
    await createCloseHandling(services).onCloseRequested(request(true));
    expect(steps).toEqual(["save settings", "quit_app"]);
  });
});
