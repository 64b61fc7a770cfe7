import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createSystemFontLoader, type Invoke } from "./systemFonts";

// A loader over a command the test answers by hand.
function loaderWith(inShell = true) {
  const calls: { resolve: (value: unknown) => void; reject: (error: unknown) => void }[] = [];
  const invoke: Invoke = vi.fn(() => new Promise((resolve, reject) => calls.push({ resolve, reject })));
  const appended: string[][] = [];
  const load = createSystemFontLoader({ inShell: () => inShell, obtainInvoke: async () => invoke, appendFontFamilies: (f) => appended.push(f) });
  const answered = async () => vi.waitFor(() => expect(calls.length).toBeGreaterThan(0));
  return { load, invoke, calls, appended, answered };
}

beforeEach(() => vi.spyOn(console, "debug").mockImplementation(() => {}));
afterEach(() => vi.restoreAllMocks());

describe("system font loading", () => {
  it("appends the families once and asks no more after a success", async () => {
    const { load, invoke, calls, appended, answered } = loaderWith();
    const first = load();
    await answered();
    calls[0].resolve(["DejaVu Sans", "Liberation Mono"]);
    await first;
    await load();
    expect(appended).toEqual([["DejaVu Sans", "Liberation Mono"]]);
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(invoke).toHaveBeenCalledWith("list_system_fonts");
  });

  it("appends nothing for an empty answer and does not ask again", async () => {
    const { load, invoke, calls, appended, answered } = loaderWith();
    const first = load();
    await answered();
    calls[0].resolve([]);
    await first;
    await load();
    expect(appended).toEqual([]);
    expect(invoke).toHaveBeenCalledTimes(1);
  });

  it("asks again after a failure, which it only writes to the console", async () => {
    const { load, invoke, calls, appended, answered } = loaderWith();
    const failed = load();
    await answered();
    calls[0].reject("Failed to get system fonts");
    await expect(failed).resolves.toBeUndefined();
    expect(console.debug).toHaveBeenCalledWith("Failed to load system fonts:", "Failed to get system fonts");
    const retry = load();
    await vi.waitFor(() => expect(calls.length).toBe(2));
    calls[1].resolve(["Noto Sans"]);
    await retry;
    expect(appended).toEqual([["Noto Sans"]]);
    expect(invoke).toHaveBeenCalledTimes(2);
  });

  it("shares one pending load between calls", async () => {
    const { load, invoke, calls, answered } = loaderWith();
    const first = load();
    const second = load();
    expect(second).toBe(first);
    await answered();
    calls[0].resolve(["A"]);
    await Promise.all([first, second]);
    expect(invoke).toHaveBeenCalledTimes(1);
  });

  it("sends nothing outside the shell and keeps the list", async () => {
    const { load, invoke, appended } = loaderWith(false);
    await load();
    await load();
    expect(invoke).not.toHaveBeenCalled();
    expect(appended).toEqual([]);
  });
});
