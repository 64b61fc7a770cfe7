// The one module that talks to the desktop shell.
//
// The shell's bridge script lives in a script world of its own and meets the
// page through DOM events on `window`, each carrying JSON text:
//   "vorpin:call"  {"id":N,"cmd":"name","args":{...}} or {"id":N,"cmd":"name","bytes":"<base64>"}
//   "vorpin:reply" {"id":N,"ok":true|false,"text":"<reply JSON text | error text>"}
//   "vorpin:event" {"event":"name","id":N,"payload":<JSON>}
//   "vorpin:ping", answered at once by "vorpin:pong" {"label":"<window label>"}
// A file's bytes do not take that road, where they would travel as base64
// inside JSON text: the page posts them as they are to its own origin,
//   POST /.vorpin/call?cmd=<command>&args=<JSON arguments>, the bytes as the body,
// answered 200 with the reply's JSON text or 400 with the error text; the
// shell runs such a call as one of this window's bridge calls.
// Replies travel as text and are parsed here, so the back end's key order
// reaches the caller; an error rejects with the back end's exact text.

export type UnlistenFn = () => void;

export interface ShellEvent<T> {
  event: string;
  id: number;
  payload: T;
}

export type InvokeArgs = Record<string, unknown> | Uint8Array | ArrayBuffer;

export type FileData = Uint8Array | ArrayBuffer;

function bytesOf(data: FileData): Uint8Array {
  return data instanceof ArrayBuffer ? new Uint8Array(data) : data;
}

interface Pending {
  resolve: (value: unknown) => void;
  reject: (reason: unknown) => void;
}

interface ShellInfo {
  label: string;
}

const CLOSE_REQUESTED_EVENT = "vorpin://close-requested";
const BYTE_CALL_PATH = "/.vorpin/call";
const RESIZED_EVENT = "vorpin://resize";

const pending = new Map<number, Pending>();
const listeners = new Map<string, Map<number, (event: ShellEvent<unknown>) => void>>();
let nextCallId = 1;
let nextListenerId = 1;
let shellInfo: ShellInfo | null | undefined;

// Parses JSON text, or undefined when it is not JSON.
function parseJson(text: unknown): unknown {
  if (typeof text !== "string") return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null;
}

// Settles the call that a reply answers.
function onReply(event: Event): void {
  const reply = parseJson((event as CustomEvent).detail);
  if (!isRecord(reply) || typeof reply.id !== "number" || typeof reply.text !== "string") return;
  const call = pending.get(reply.id);
  if (call === undefined) return;
  pending.delete(reply.id);
  if (reply.ok !== true) {
    call.reject(reply.text);
    return;
  }
  try {
    call.resolve(JSON.parse(reply.text));
  } catch (error) {
    call.reject(`invalid reply: ${String(error)}`);
  }
}

// Hands an event of the back end to the page's listeners of its name.
function onShellEvent(event: Event): void {
  const detail = parseJson((event as CustomEvent).detail);
  if (!isRecord(detail) || typeof detail.event !== "string") return;
  const handlers = listeners.get(detail.event);
  if (handlers === undefined) return;
  const shellEvent: ShellEvent<unknown> = {
    event: detail.event,
    id: typeof detail.id === "number" ? detail.id : 0,
    payload: detail.payload,
  };
  for (const handler of [...handlers.values()]) handler(shellEvent);
}

// Asks the bridge script whether it is there; it answers synchronously.
function shell(): ShellInfo | null {
  if (shellInfo !== undefined) return shellInfo;
  shellInfo = null;
  if (typeof window === "undefined" || typeof CustomEvent === "undefined") return shellInfo;
  let answer: unknown;
  const onPong = (event: Event) => {
    answer = parseJson((event as CustomEvent).detail);
  };
  window.addEventListener("vorpin:pong", onPong);
  window.dispatchEvent(new CustomEvent("vorpin:ping"));
  window.removeEventListener("vorpin:pong", onPong);
  if (isRecord(answer) && typeof answer.label === "string") {
    shellInfo = { label: answer.label };
    window.addEventListener("vorpin:reply", onReply);
    window.addEventListener("vorpin:event", onShellEvent);
  }
  return shellInfo;
}

// Standard Base64 of raw bytes.
function toBase64(bytes: Uint8Array): string {
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary);
}

// Whether the page runs inside the desktop shell (not in a plain browser).
export function isInShell(): boolean {
  return shell() !== null;
}

// Calls a command of the back end. Resolves to its reply, rejects with the
// error text; outside the shell it rejects at once.
export function invoke<T = unknown>(command: string, args: InvokeArgs = {}): Promise<T> {
  if (shell() === null) return Promise.reject("not running inside the desktop shell");
  const id = nextCallId++;
  const body =
    args instanceof Uint8Array || args instanceof ArrayBuffer
      ? { bytes: toBase64(args instanceof ArrayBuffer ? new Uint8Array(args) : args) }
      : { args };
  const message = JSON.stringify({ id, cmd: command, ...body });
  return new Promise<T>((resolve, reject) => {
    pending.set(id, { resolve: resolve as (value: unknown) => void, reject });
    window.dispatchEvent(new CustomEvent("vorpin:call", { detail: message }));
  });
}

// Calls a command with bytes beside its arguments, posted to the page's own
// origin; resolves and rejects as invoke does.
async function postBytes<T>(command: string, args: Record<string, unknown>, data: FileData): Promise<T> {
  if (shell() === null) throw "not running inside the desktop shell";
  const query = `cmd=${encodeURIComponent(command)}&args=${encodeURIComponent(JSON.stringify(args))}`;
  const response = await fetch(`${BYTE_CALL_PATH}?${query}`, {
    method: "POST",
    headers: { "Content-Type": "application/octet-stream" },
    body: bytesOf(data) as BodyInit,
  });
  const text = await response.text();
  if (!response.ok) throw text;
  return JSON.parse(text) as T;
}

let fileCalls: Promise<unknown> = Promise.resolve();

// The file module's calls leave one after another in the order they were
// made: a posted write and a bridged close of the same handle take
// different roads and could otherwise overtake each other.
function inOrder<T>(call: () => Promise<T>): Promise<T> {
  const result = fileCalls.then(call, call);
  fileCalls = result.catch(() => undefined);
  return result;
}

// Listens to an event of the back end or of another page; resolves to the
// function that stops listening (the unlisten). Fails when the shell refuses
// the listener.
export async function listen<T>(event: string, handler: (event: ShellEvent<T>) => void): Promise<UnlistenFn> {
  const id = nextListenerId++;
  await invoke("plugin:event|listen", { event, target: { kind: "Any" }, handler: id });
  let handlers = listeners.get(event);
  if (handlers === undefined) {
    handlers = new Map();
    listeners.set(event, handlers);
  }
  handlers.set(id, handler as (event: ShellEvent<unknown>) => void);
  return () => {
    const current = listeners.get(event);
    if (current === undefined || !current.delete(id)) return;
    if (current.size === 0) listeners.delete(event);
    invoke("plugin:event|unlisten", { event, eventId: id }).catch(() => undefined);
  };
}

// The close request the page may hold back.
export class CloseRequestedEvent {
  private prevented = false;

  preventDefault(): void {
    this.prevented = true;
  }

  isPreventDefault(): boolean {
    return this.prevented;
  }
}

export interface PhysicalSize {
  width: number;
  height: number;
}

// A window of the shell, addressed by its label.
export class ShellWindow {
  constructor(readonly label: string) {}

  private call<T = void>(command: string): Promise<T> {
    return invoke<T>(`plugin:window|${command}`, { label: this.label });
  }

  minimize(): Promise<void> {
    return this.call("minimize");
  }

  maximize(): Promise<void> {
    return this.call("maximize");
  }

  unmaximize(): Promise<void> {
    return this.call("unmaximize");
  }

  isMaximized(): Promise<boolean> {
    return this.call<boolean>("is_maximized");
  }

  // Starts moving the window with the pointer (the frameless window's header).
  startDragging(): Promise<void> {
    return this.call("start_dragging");
  }

  // Raises a close request, which the page's handler may hold back (the same
  // request the window manager's close button makes).
  close(): Promise<void> {
    return this.call("close");
  }

  // Removes the window at once.
  destroy(): Promise<void> {
    return this.call("destroy");
  }

  onResized(handler: (size: PhysicalSize) => void): Promise<UnlistenFn> {
    return listen<PhysicalSize>(RESIZED_EVENT, (event) => handler(event.payload));
  }

  // The handler runs on every close request; unless it prevents the close,
  // the window is destroyed once the handler has finished.
  onCloseRequested(handler: (event: CloseRequestedEvent) => void | Promise<void>): Promise<UnlistenFn> {
    return listen<null>(CLOSE_REQUESTED_EVENT, async () => {
      const request = new CloseRequestedEvent();
      await handler(request);
      if (!request.isPreventDefault()) await this.destroy();
    });
  }
}

// The window this page is shown in.
export function getCurrentWindow(): ShellWindow {
  return new ShellWindow(shell()?.label ?? "");
}

export interface DialogFilter {
  name: string;
  extensions: string[]; // without the dot: "png", "pdf"
}

export interface SaveDialogOptions {
  title?: string;
  // A file name, or a path whose folder the dialog opens in.
  defaultPath?: string;
  filters?: DialogFilter[];
}

// Asks the user where to save a file. Resolves to the picked path, or null
// when the user cancelled. From then on this page may write that path.
export function showSaveDialog(options: SaveDialogOptions = {}): Promise<string | null> {
  return invoke<string | null>("plugin:dialog|save", { options });
}

// Writes a whole file that the user picked in a dialog; the file is replaced
// at once or left as it was. Other paths fail with "forbidden path: ...".
export async function writeFile(path: string, data: FileData): Promise<void> {
  await inOrder(() => postBytes("plugin:fs|write_file", { path }, data));
}
