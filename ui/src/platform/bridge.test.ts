// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FakeShell, type ShellAnswer, type ShellCall } from "./fakeShell";

type Bridge = typeof import("./bridge");

const ok = (text = "null") => ({ ok: true, text });

let shell: FakeShell | undefined;

async function load(answer?: (call: ShellCall) => ShellAnswer): Promise<Bridge> {
  if (answer) shell = new FakeShell("main", answer);
  vi.resetModules();
  return import("./bridge");
}

beforeEach(() => {
  shell = undefined;
});

afterEach(() => {
  shell?.remove();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("outside the shell", () => {
  it("says so, and calls fail at once", async () => {
    const bridge = await load();
    expect(bridge.isInShell()).toBe(false);
    await expect(bridge.invoke("get_platform_info")).rejects.toBe("not running inside the desktop shell");
    expect(bridge.getCurrentWindow().label).toBe("");
  });
});

describe("invoke", () => {
  it("sends the call as JSON text and resolves with the reply in its key order", async () => {
    const bridge = await load(() => ok('{"b":1,"a":{"z":true,"y":50.0},"c":[1,"x"]}'));
    expect(bridge.isInShell()).toBe(true);
    const reply = await bridge.invoke<Record<string, unknown>>("get_label_by_key", { key: "ABCDEFGHIJ" });
    expect(Object.keys(reply)).toEqual(["b", "a", "c"]);
    expect(Object.keys(reply.a as object)).toEqual(["z", "y"]);
    expect(reply).toEqual({ b: 1, a: { z: true, y: 50 }, c: [1, "x"] });
    expect(shell!.calls).toEqual([{ id: 1, cmd: "get_label_by_key", args: { key: "ABCDEFGHIJ" } }]);
  });

  it.each([
    ["null", null],
    ['"windows"', "windows"],
    ["[]", []],
    ["7", 7],
  ])("resolves the reply %s", async (text, value) => {
    const bridge = await load(() => ok(text));
    await expect(bridge.invoke("x")).resolves.toEqual(value);
  });

  it("rejects with the exact error text", async () => {
    const text = "invalid args `id` for command `get_label`: invalid type: floating point `5.5`, expected i64";
    const bridge = await load(() => ({ ok: false, text }));
    await expect(bridge.invoke("get_label", { id: 5.5 })).rejects.toBe(text);
  });

  it("sends raw bytes as base64 instead of arguments", async () => {
    const bridge = await load(() => ok());
    await bridge.invoke("plugin:fs|write_file", new Uint8Array([0, 1, 254, 255]));
    await bridge.invoke("plugin:fs|write_file", new Uint8Array([104, 105]).buffer);
    expect(shell!.calls.map((c) => c.bytes)).toEqual(["AAH+/w==", "aGk="]);
    expect(shell!.calls[0].args).toBeUndefined();
  });

  it("settles each call by its id, whatever order the replies come in", async () => {
    const bridge = await load(() => "later");
    const first = bridge.invoke("list_printers");
    const second = bridge.invoke("set_complete", { task: "frontend" });
    shell!.release(2, ok('"second"'));
    shell!.release(1, { ok: false, text: "first failed" });
    await expect(second).resolves.toBe("second");
    await expect(first).rejects.toBe("first failed");
  });
});

describe("events", () => {
  it("registers a listener with the shell and hands it the events of its name", async () => {
    const bridge = await load(() => ok());
    const seen: unknown[] = [];
    const unlisten = await bridge.listen<{ n: number }>("show-about", (e) => seen.push(e.payload));
    expect(shell!.calls[0]).toMatchObject({ cmd: "plugin:event|listen", args: { event: "show-about" } });
    shell!.sendEvent("show-about", '{"n":1}');
    shell!.sendEvent("show-preferences", '{"n":2}');
    unlisten();
    shell!.sendEvent("show-about", '{"n":3}');
    expect(seen).toEqual([{ n: 1 }]);
    expect(shell!.calls[1]).toMatchObject({ cmd: "plugin:event|unlisten", args: { event: "show-about" } });
  });

  it("installs no listener that the shell refused", async () => {
    const refusal = "Command plugin:event|listen not allowed by ACL";
    const bridge = await load(() => ({ ok: false, text: refusal }));
    const handler = vi.fn();
    await expect(bridge.listen("show-about", handler)).rejects.toBe(refusal);
    shell!.sendEvent("show-about", "null");
    expect(handler).not.toHaveBeenCalled();
  });

});

describe("the current window", () => {
  it("is addressed by the label the shell gives the page", async () => {
    const bridge = await load((call) => (call.cmd === "plugin:window|is_maximized" ? ok("true") : ok()));
    const win = bridge.getCurrentWindow();
    expect(win.label).toBe("main");
    await win.minimize();
    await win.maximize();
    await expect(win.isMaximized()).resolves.toBe(true);
    expect(shell!.calls.map((c) => [c.cmd, c.args])).toEqual([
      ["plugin:window|minimize", { label: "main" }],
      ["plugin:window|maximize", { label: "main" }],
      ["plugin:window|is_maximized", { label: "main" }],
    ]);
  });

  it.each([
    [false, ["plugin:event|listen", "plugin:window|destroy", "plugin:event|unlisten"]],
    [true, ["plugin:event|listen", "plugin:event|unlisten"]],
  ])("destroys the window after a close request unless the handler prevents it (%s)", async (prevent, cmds) => {
    const bridge = await load(() => ok());
    let handled!: () => void;
    const done = new Promise<void>((resolve) => (handled = resolve));
    const unlisten = await bridge.getCurrentWindow().onCloseRequested(async (event) => {
      if (prevent) event.preventDefault();
      handled();
    });
    shell!.sendEvent("vorpin://close-requested", "null");
    await done;
    await new Promise((resolve) => setTimeout(resolve, 0));
    // A module loaded by a later case shares this window: leave no listener behind.
    unlisten();
    expect(shell!.calls.map((c) => c.cmd)).toEqual(cmds);
  });
});

describe("the save dialog and files", () => {
  it("hands the dialog its options and resolves to the picked path or null", async () => {
    const answers = ['"/home/u/label.png"', "null"];
    const bridge = await load(() => ok(answers.shift()));
    const options = { defaultPath: "label.png", filters: [{ name: "PNG", extensions: ["png"] }] };
    await expect(bridge.showSaveDialog(options)).resolves.toBe("/home/u/label.png");
    await expect(bridge.showSaveDialog()).resolves.toBeNull();
    expect(shell!.calls.map((c) => [c.cmd, c.args])).toEqual([
      ["plugin:dialog|save", { options }],
      ["plugin:dialog|save", { options: {} }],
    ]);
  });

  it("posts the bytes it writes as they are", async () => {
    const bridge = await load(() => ok());
    await bridge.writeFile("/a.png", new Uint8Array([0, 1, 254, 255]));
    await bridge.writeFile("/b.png", new Uint8Array([104, 105]).buffer);
    expect(shell!.calls.map((c) => [c.cmd, c.args, c.posted && [...c.posted]])).toEqual([
      ["plugin:fs|write_file", { path: "/a.png" }, [0, 1, 254, 255]],
      ["plugin:fs|write_file", { path: "/b.png" }, [104, 105]],
    ]);
  });

  it("rejects a write outside the picked paths with the shell's text", async () => {
    const bridge = await load(() => ({ ok: false, text: "forbidden path: /etc/passwd" }));
    await expect(bridge.writeFile("/etc/passwd", new Uint8Array([120]))).rejects.toBe("forbidden path: /etc/passwd");
  });
});
