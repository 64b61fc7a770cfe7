// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

// A fresh page load: the module reads the stored language again.
async function loadPage() {
  vi.resetModules();
  return import("./index");
}

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

describe("language at start", () => {
  it.each([
    ["nothing stored", null, "en-US"],
    ["a stored table code", "de-DE", "de-DE"],
    ["a code without a table", "fr", "en-US"],
    ["an empty text", "", "en-US"],
    ["another table's case", "DE-de", "en-US"],
  ])("%s", async (_title, stored, expected) => {
    if (stored !== null) localStorage.setItem("app_language", stored);
    const { useLanguageStore } = await loadPage();
    expect(useLanguageStore.getState().lang).toBe(expected);
    // Starting writes nothing, so an unknown stored code waits for the next choice.
    expect(localStorage.getItem("app_language")).toBe(stored);
  });

  it("is English when storage cannot be read", async () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("storage disabled");
    });
    const { useLanguageStore } = await loadPage();
    expect(useLanguageStore.getState().lang).toBe("en-US");
  });
});

describe("setLanguage", () => {
  it("switches, stores the choice and is the language of the next start", async () => {
    const first = await loadPage();
    const heard: string[] = [];
    first.useLanguageStore.subscribe((state) => heard.push(state.lang));
    first.useLanguageStore.getState().setLanguage("de-DE");
    expect(first.useLanguageStore.getState().lang).toBe("de-DE");
    expect(heard).toEqual(["de-DE"]);
    expect(localStorage.getItem("app_language")).toBe("de-DE");
    expect(first.t("lang.code")).toBe("de-DE");

    const next = await loadPage();
    expect(next.useLanguageStore.getState().lang).toBe("de-DE");
  });

  it.each(["xx-XX", "fr", "", "de-de"])("ignores %j, which has no table", async (code) => {
    localStorage.setItem("app_language", "ja-JP");
    const { useLanguageStore } = await loadPage();
    const heard: string[] = [];
    useLanguageStore.subscribe((state) => heard.push(state.lang));
    useLanguageStore.getState().setLanguage(code);
    expect(useLanguageStore.getState().lang).toBe("ja-JP");
    expect(heard).toEqual([]);
    expect(localStorage.getItem("app_language")).toBe("ja-JP");
  });

  it("still switches the page when storage cannot be written", async () => {
    const { useLanguageStore } = await loadPage();
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("quota");
    });
    useLanguageStore.getState().setLanguage("ko-KR");
    expect(useLanguageStore.getState().lang).toBe("ko-KR");
  });
});

describe("getSupportedLanguages", () => {
  it.each(["en-US", "hi-IN"])("lists fourteen languages by their own names while in %s", async (lang) => {
    localStorage.setItem("app_language", lang);
    const { getSupportedLanguages } = await loadPage();
    const list = getSupportedLanguages();
    expect(list).toHaveLength(14);
    expect(list[0]).toEqual({ code: "en-US", name: "English" });
    expect(list[7]).toEqual({ code: "de-DE", name: "Deutsch" });
    expect(list[13]).toEqual({ code: "id-ID", name: "Bahasa Indonesia" });
  });
});
