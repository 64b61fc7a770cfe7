import { afterEach, describe, expect, it, vi } from "vitest";
import mainPage from "../../index.html?raw";
import splashPage from "../../splashscreen.html?raw";

type PageWindow = Window & typeof globalThis & Record<string, unknown>;

// jsdom ships no type declarations; this is the part of it these tests use.
interface JsdomModule {
  JSDOM: new (
    html: string,
    options: { url: string; runScripts: "dangerously"; pretendToBeVisual: boolean; beforeParse: (window: PageWindow) => void },
  ) => { window: PageWindow };
}
const jsdomModuleName = "jsdom";
const { JSDOM } = (await import(/* @vite-ignore */ jsdomModuleName)) as JsdomModule;

// The pages of a test, closed after it (their timers and frames stop with them).
const openPages: PageWindow[] = [];
afterEach(() => {
  for (const page of openPages.splice(0)) page.close();
});

// Loads a page and runs its inline scripts, with `prepare` run before parsing.
function loadPage(html: string, prepare?: (window: PageWindow) => void): PageWindow {
  const dom = new JSDOM(html, {
    url: "http://localhost/",
    runScripts: "dangerously",
    pretendToBeVisual: true,
    beforeParse: (window) => prepare?.(window),
  });
  openPages.push(dom.window);
  return dom.window;
}

describe("main page", () => {
  it.each([
    ["dark", "dark", "dark"],
    ["light", null, ""],
    ["Dark", null, ""],
    [null, null, ""],
  ])("stored theme %j gives data-theme %j before the bundle runs", (stored, attribute, scheme) => {
    const window = loadPage(mainPage, (w) => {
      if (stored !== null) w.localStorage.setItem("app_theme", stored);
    });
    const html = window.document.documentElement;
    expect(html.getAttribute("data-theme")).toBe(attribute);
    expect(html.style.colorScheme).toBe(scheme);
  });

  it("starts light without an error when storage cannot be read", () => {
    const errors: unknown[] = [];
    const window = loadPage(mainPage, (w) => {
      w.addEventListener("error", (event) => errors.push(event.error));
      Object.defineProperty(w, "localStorage", {
        get() {
          throw new Error("storage disabled");
        },
      });
    });
    expect(window.document.documentElement.hasAttribute("data-theme")).toBe(false);
    expect(errors).toEqual([]);
  });

  it("sets the four early globals and holds the mount point", () => {
    const window = loadPage(mainPage);
    expect(window.document.title).toBe("Vorpin - Label Designer");
    expect(window.document.documentElement.lang).toBe("en");
    expect(window.document.getElementById("root")).not.toBeNull();
    expect([window.designKey, window.csrfToken, window.labelContent, window.pixelsPerMm]).toEqual([
      "",
      "",
      null,
      3.779528,
    ]);
  });
});

describe("splash page", () => {
  const nextFrames = (window: PageWindow) =>
    new Promise<void>((done) => window.requestAnimationFrame(() => window.requestAnimationFrame(() => done())));

  it("shows the logo, title, bar, text and dots and fades in", async () => {
    const window = loadPage(splashPage);
    const { document } = window;
    expect(document.title).toBe("Vorpin");
    expect(document.documentElement.classList.contains("ready")).toBe(true);
    const logo = document.querySelector("img.logo") as HTMLImageElement;
    expect([logo.getAttribute("src"), logo.alt]).toEqual(["/logo.png", "Vorpin Logo"]);
    expect(document.querySelector(".title")?.textContent).toBe("Vorpin");
    expect(document.querySelector(".bar")).not.toBeNull();
    expect(document.querySelector(".subtitle")?.textContent).toBe("Loading...");
    expect(document.querySelector(".dots")?.getAttribute("aria-label")).toBe("loading");
    expect(document.querySelectorAll(".dots span")).toHaveLength(3);
    await nextFrames(window);
    await nextFrames(window);
    expect(document.body.classList.contains("fade-in")).toBe(true);
  });

  // The page's timeouts run on the test's fake clock, so the fade's 400 ms pass at once.
  const onFakeClock = (w: PageWindow) => {
    w.setTimeout = ((callback: () => void, ms?: number) => setTimeout(callback, ms)) as typeof w.setTimeout;
  };
  afterEach(() => {
    vi.useRealTimers();
  });

  it("fades out and then calls back after 400 ms", () => {
    vi.useFakeTimers();
    const window = loadPage(splashPage, onFakeClock);
    const close = window.closeSplashscreen as (callback?: unknown) => void;
    let called = false;
    close(() => (called = true));
    expect(window.document.body.classList.contains("fade-out")).toBe(true);
    expect(window.document.body.classList.contains("fade-in")).toBe(false);
    vi.advanceTimersByTime(399);
    expect(called).toBe(false);
    vi.advanceTimersByTime(1);
    expect(called).toBe(true);
    expect(() => close("not a function")).not.toThrow();
    expect(() => vi.runAllTimers()).not.toThrow();
  });

  it("listens for the close event only where the shell publishes its interface", () => {
    vi.useFakeTimers();
    const listened: string[] = [];
    let closed = false;
    let handler: (() => void) | undefined;
    loadPage(splashPage, (w) => {
      onFakeClock(w);
      w.vorpinShell = {
        event: {
          listen: (name: string, fn: () => void) => {
            listened.push(name);
            handler = fn;
          },
        },
        window: { getCurrentWindow: () => ({ close: () => (closed = true) }) },
      };
    });
    expect(listened).toEqual(["close-splashscreen"]);
    handler!();
    vi.advanceTimersByTime(399);
    expect(closed).toBe(false);
    vi.advanceTimersByTime(1);
    expect(closed).toBe(true);
  });
});
