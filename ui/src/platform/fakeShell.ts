// For the page's unit tests: a stand-in for the shell's bridge script. It
// answers pings and calls over the same DOM events the real one uses, and
// the calls posted with their bytes to the page's origin, replying with the
// texts `answer` gives (every call succeeds with null by default), and sends
// events to the page.
export interface ShellCall {
  id: number;
  cmd: string;
  args?: Record<string, unknown>;
  bytes?: string;
  posted?: Uint8Array; // the body of a posted call
}

const BYTE_CALL_PATH = "/.vorpin/call";

export type ShellAnswer = { ok: boolean; text: string } | "later";

export class FakeShell {
  calls: ShellCall[] = [];
  private held = new Map<number, (answer: { ok: boolean; text: string }) => void>();
  private readonly cleanups: (() => void)[] = [];

  constructor(
    readonly label = "main",
    private readonly answer: (call: ShellCall) => ShellAnswer = () => ({ ok: true, text: "null" }),
  ) {
    this.on("vorpin:ping", () => this.deliver("vorpin:pong", JSON.stringify({ label })));
    this.on("vorpin:call", (event) => {
      const detail = (event as CustomEvent).detail;
      if (typeof detail !== "string") throw new Error("a call's detail must be JSON text");
      const call = JSON.parse(detail) as ShellCall;
      this.calls.push(call);
      const reply = (a: { ok: boolean; text: string }) =>
        queueMicrotask(() => this.deliver("vorpin:reply", JSON.stringify({ id: call.id, ...a })));
      const a = this.answer(call);
      if (a === "later") this.held.set(call.id, reply);
      else reply(a);
    });
    const pageFetch = globalThis.fetch;
    let posted = 0;
    globalThis.fetch = async (input: RequestInfo | URL, init?: RequestInit) => {
      const url = new URL(String(input), "vorpin://localhost/");
      if (url.pathname !== BYTE_CALL_PATH || init?.method !== "POST") return pageFetch(input, init);
      const call: ShellCall = {
        id: -++posted,
        cmd: url.searchParams.get("cmd") ?? "",
        args: JSON.parse(url.searchParams.get("args") ?? "{}") as Record<string, unknown>,
        posted: new Uint8Array(init.body as Uint8Array),
      };
      this.calls.push(call);
      const a = this.answer(call);
      const settled = a === "later" ? await new Promise<{ ok: boolean; text: string }>((r) => this.held.set(call.id, r)) : a;
      return new Response(settled.text, { status: settled.ok ? 200 : 400 });
    };
    this.cleanups.push(() => {
      globalThis.fetch = pageFetch;
    });
  }

  // Answers a call held back by "later".
  release(id: number, answer: { ok: boolean; text: string }) {
    this.held.get(id)?.(answer);
  }

  // The commands called, listen and unlisten with their event.
  commands(): string[] {
    return this.calls.map((c) =>
      c.cmd === "plugin:event|listen" || c.cmd === "plugin:event|unlisten" ? `${c.cmd} ${c.args?.event}` : c.cmd,
    );
  }

  sendEvent(event: string, payloadJson = "null", id = 1) {
    this.deliver("vorpin:event", `{"event":${JSON.stringify(event)},"id":${id},"payload":${payloadJson}}`);
  }

  remove() {
    for (const c of this.cleanups) c();
  }

  private on(type: string, fn: (event: Event) => void) {
    window.addEventListener(type, fn);
    this.cleanups.push(() => window.removeEventListener(type, fn));
  }

  private deliver(type: string, detail: string) {
    window.dispatchEvent(new CustomEvent(type, { detail }));
  }
}
