// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { THEME_KEY, applyTheme, loadTheme, saveTheme } from "./theme";

afterEach(() => {
  localStorage.clear();
  document.documentElement.removeAttribute("data-theme");
});

describe("theme", () => {
  it.each<[string | null, string]>([
    ["dark", "dark"],
    ["light", "light"],
    ["Dark", "light"],
    [null, "light"],
  ])("loads a stored %j as %s", (stored, theme) => {
    if (stored !== null) localStorage.setItem(THEME_KEY, stored);
    expect(loadTheme()).toBe(theme);
  });

  it("shows the dark theme on the root element and removes it for light", () => {
    const root = document.documentElement;
    applyTheme("dark");
    expect([root.getAttribute("data-theme"), root.style.colorScheme]).toEqual(["dark", "dark"]);
    applyTheme("light");
    expect([root.hasAttribute("data-theme"), root.style.colorScheme]).toEqual([false, "light"]);
  });

  it("stores the theme under app_theme", () => {
    saveTheme("dark");
    expect(localStorage.getItem("app_theme")).toBe("dark");
  });
});
