// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { useI18n, useLanguageStore, type I18n } from "./index";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

let container: HTMLElement;
let root: Root;

// Two components that show a text and record the hook's result on each render.
const seen: Record<string, I18n[]> = { a: [], b: [] };
function Caption({ id }: { id: "a" | "b" }) {
  const i18n = useI18n();
  seen[id].push(i18n);
  return <span id={id}>{i18n.t("header.undo")}</span>;
}

beforeEach(() => {
  localStorage.clear();
  act(() => useLanguageStore.setState({ lang: "en-US" }));
  seen.a = [];
  seen.b = [];
  container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
  act(() =>
    root.render(
      <>
        <Caption id="a" />
        <Caption id="b" />
      </>,
    ),
  );
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
});

const text = (id: string) => container.querySelector(`#${id}`)!.textContent;

describe("useI18n", () => {
  it("renders every mounted component again in the new language", () => {
    expect([text("a"), text("b")]).toEqual(["Undo", "Undo"]);
    act(() => seen.a[0].setLanguage("de-DE"));
    expect([text("a"), text("b")]).toEqual(["Rückgängig", "Rückgängig"]);
    expect(seen.a.at(-1)!.lang).toBe("de-DE");
    expect(seen.b.at(-1)!.lang).toBe("de-DE");
    expect(localStorage.getItem("app_language")).toBe("de-DE");
  });

  it("keeps t while the language stays and replaces it when it changes", () => {
    const before = seen.a.at(-1)!.t;
    act(() => root.render(<><Caption id="a" /><Caption id="b" /></>));
    expect(seen.a.at(-1)!.t).toBe(before);
    act(() => useLanguageStore.getState().setLanguage("fr-FR"));
    expect(seen.a.at(-1)!.t).not.toBe(before);
    expect(seen.a.at(-1)!.t("lang.code")).toBe("fr-FR");
  });

  it("does not render on a code without a table", () => {
    const renders = seen.a.length;
    act(() => useLanguageStore.getState().setLanguage("xx-XX"));
    expect(seen.a.length).toBe(renders);
    expect(text("a")).toBe("Undo");
  });

  it("stops following the language once unmounted", () => {
    act(() => root.unmount());
    const renders = seen.a.length;
    act(() => useLanguageStore.getState().setLanguage("ja-JP"));
    expect(seen.a.length).toBe(renders);
    root = createRoot(container);
  });
});
