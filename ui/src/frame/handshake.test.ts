// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FakeShell, type ShellAnswer, type ShellCall } from "../platform/fakeShell";

type Handshake = typeof import("./handshake");

const ok = (text = "null") => ({ ok: true, text });

let shell: FakeShell | undefined;

beforeEach(() => {
  shell = undefined;
});

afterEach(() => {
  shell?.remove();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("the start-up hand-shake", () => {
  async function loadHandshake(answer?: (call: ShellCall) => ShellAnswer): Promise<Handshake> {
    if (answer) shell = new FakeShell("main", answer);
    vi.resetModules();
    return import("./handshake");
  }

  it("reports frontend once, 100 ms after mount, inside the shell", async () => {
    const handshake = await loadHandshake(() => ok());
    vi.useFakeTimers();
    handshake.startFrontendHandshake();
    vi.advanceTimersByTime(99);
    expect(shell!.calls).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(shell!.calls.map((c) => [c.cmd, c.args])).toEqual([["set_complete", { task: "frontend" }]]);
    vi.advanceTimersByTime(1000);
    expect(shell!.calls.length).toBe(1);
  });

  it("sends nothing when unmounted before the timer fires", async () => {
    const handshake = await loadHandshake(() => ok());
    vi.useFakeTimers();
    const cancel = handshake.startFrontendHandshake();
    vi.advanceTimersByTime(50);
    cancel();
    vi.advanceTimersByTime(1000);
    expect(shell!.calls).toEqual([]);
  });

  it("sends nothing outside the shell", async () => {
    const handshake = await loadHandshake();
    const timeout = vi.spyOn(globalThis, "setTimeout");
    handshake.startFrontendHandshake();
    expect(timeout).not.toHaveBeenCalled();
  });

  it("writes a debug line when the report fails", async () => {
    const handshake = await loadHandshake(() => ({ ok: false, text: "Invalid task: frontend" }));
    const debug = vi.spyOn(console, "debug").mockImplementation(() => undefined);
    vi.useFakeTimers();
    handshake.startFrontendHandshake();
    await vi.advanceTimersByTimeAsync(100);
    await vi.waitFor(() => expect(debug).toHaveBeenCalledWith("Failed to signal frontend ready:", "Invalid task: frontend"));
  });
});
