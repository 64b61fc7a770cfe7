import { describe, expect, it, vi } from "vitest";
import { subscribeLater } from "./subscribeLater";

// A registration that completes when the test says so.
function pendingRegistration() {
  let complete!: (value: () => void) => void;
  let fail!: (error: unknown) => void;
  const unsubscribe = vi.fn();
  const register = () =>
    new Promise<() => void>((resolve, reject) => {
      complete = resolve;
      fail = reject;
    });
  return { register, unsubscribe, complete: () => complete(unsubscribe), fail: (e: unknown) => fail(e) };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

// The test runner's process, which an unhandled rejection would reach.
type Rejections = (event: "unhandledRejection", listener: (reason: unknown) => void) => void;
const runner = (globalThis as unknown as { process: { on: Rejections; off: Rejections } }).process;

describe("subscribeLater", () => {
  it.each([
    ["undone after the registration completed", true],
    ["undone before the registration completed", false],
  ])("removes the subscription once when %s", async (_, completeFirst) => {
    const reg = pendingRegistration();
    const undo = subscribeLater(reg.register);
    await settle();
    if (completeFirst) reg.complete();
    await settle();
    undo();
    undo();
    if (!completeFirst) {
      expect(reg.unsubscribe).not.toHaveBeenCalled();
      reg.complete();
      await settle();
    }
    expect(reg.unsubscribe).toHaveBeenCalledOnce();
  });

  it("hands a failed registration to the error handler", async () => {
    const reg = pendingRegistration();
    const onError = vi.fn();
    const undo = subscribeLater(reg.register, onError);
    await settle();
    reg.fail("not allowed");
    await settle();
    expect(onError).toHaveBeenCalledWith("not allowed");
    undo();
  });

  it("treats a registration that throws at once as failed", async () => {
    const onError = vi.fn();
    subscribeLater(() => {
      throw new Error("no shell");
    }, onError);
    await settle();
    expect(onError).toHaveBeenCalledOnce();
  });

  it("fails quietly without an error handler, and undoing it then does nothing", async () => {
    const unhandled = vi.fn();
    runner.on("unhandledRejection", unhandled);
    try {
      const undo = subscribeLater(() => Promise.reject("refused"));
      await settle();
      await settle();
      expect(() => undo()).not.toThrow();
      expect(unhandled).not.toHaveBeenCalled();
    } finally {
      runner.off("unhandledRejection", unhandled);
    }
  });
});
