// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { firstFocus, focusableIn, holdFocus, LAST_FOR_FIRST_FOCUS, tabStep } from "./focusHold";

// jsdom lays nothing out: an element counts as shown unless it (or a parent) is `hidden`.
beforeEach(() => {
  vi.spyOn(Element.prototype, "getClientRects").mockImplementation(function (this: Element) {
    return (this.closest("[hidden]") ? [] : [new DOMRect(0, 0, 1, 1)]) as unknown as DOMRectList;
  });
});
afterEach(() => {
  vi.restoreAllMocks();
  document.body.innerHTML = "";
});

function build(html: string): HTMLElement {
  const box = document.createElement("div");
  box.innerHTML = html;
  document.body.append(box);
  return box;
}
const ids = (elements: (HTMLElement | null)[]) => elements.map((element) => element?.id ?? null);
const tab = (shiftKey = false) => {
  const event = new KeyboardEvent("keydown", { key: "Tab", shiftKey, bubbles: true, cancelable: true });
  (document.activeElement ?? document.body).dispatchEvent(event);
  return event;
};
const focused = () => document.activeElement?.id;

describe("tabStep", () => {
  it.each([
    ["forward from the middle", 3, 1, false, 2],
    ["forward from the last goes round to the first", 3, 2, false, 0],
    ["backward from the first goes round to the last", 3, 0, true, 2],
    ["backward from the middle", 3, 1, true, 0],
    ["forward from outside to the first", 3, -1, false, 0],
    ["backward from outside to the last", 3, -1, true, 2],
    ["one stop stays", 1, 0, false, 0],
    ["no stops", 0, -1, false, -1],
  ])("%s", (_name, count, index, backwards, expected) => {
    expect(tabStep(count, index, backwards)).toBe(expected);
  });
});

describe("focusableIn and firstFocus", () => {
  it("stops at enabled, shown, reachable controls and at one radio button of a group", () => {
    const box = build(`
      <button id="b1">a</button>
      <button id="off" disabled>b</button>
      <span id="minus" tabindex="-1">c</span>
      <div hidden><input id="hidden"></div>
      <div inert><input id="inert"></div>
      <input id="r1" type="radio" name="g"><input id="r2" type="radio" name="g" checked>
      <input id="r3" type="radio" name="h"><input id="r4" type="radio" name="h">
      <a id="link" href="#">d</a><a id="nolink">e</a>
      <div id="stop" tabindex="0">f</div>`);
    expect(ids(focusableIn(box))).toEqual(["b1", "r2", "r3", "link", "stop"]);
  });

  it.each([
    ["the first field, not the buttons before it", `<button id="b">b</button><select id="s"></select><input id="i">`, "s"],
    ["the first control when there is no field", `<button id="x" ${LAST_FOR_FIRST_FOCUS}>x</button><button id="b">b</button><input type="checkbox" id="c">`, "b"],
    ["a close cross only when it is the only control", `<button id="x" ${LAST_FOR_FIRST_FOCUS}>x</button>`, "x"],
    ["nothing in a box without controls", `<p>text</p>`, null],
  ])("%s", (_name, html, expected) => {
    expect(firstFocus(build(html))?.id ?? null).toBe(expected);
  });
});

describe("holdFocus", () => {
  function page() {
    const outside = build(`<button id="opener">open</button><button id="behind">behind</button>`);
    const modal = build(`<button id="m1">one</button><input id="m2"><button id="m3">three</button>`);
    (document.getElementById("opener") as HTMLElement).focus();
    return { outside, modal };
  }

  it("moves the focus in, cycles Tab both ways inside, makes the page inert and gives the focus back", () => {
    const { outside, modal } = page();
    const release = holdFocus(modal);
    expect(focused()).toBe("m2");
    expect(outside.hasAttribute("inert")).toBe(true);
    expect(modal.hasAttribute("inert")).toBe(false);
    const seen = Array.from({ length: 20 }, () => (tab(), focused()));
    expect(new Set(seen)).toEqual(new Set(["m1", "m2", "m3"]));
    expect(seen.slice(0, 3)).toEqual(["m3", "m1", "m2"]);
    expect(focused()).toBe("m1");
    expect(tab(true).defaultPrevented).toBe(true);
    expect(focused()).toBe("m3");
    tab(true);
    expect(focused()).toBe("m2");
    release();
    expect(outside.hasAttribute("inert")).toBe(false);
    expect(focused()).toBe("opener");
  });

  it("leaves the Tab key to a box that moves the focus itself, and its placing of the focus", () => {
    const { modal } = page();
    const release = holdFocus(modal, { focusOnOpen: false, cycleTab: false });
    expect(focused()).toBe("opener");
    expect(tab().defaultPrevented).toBe(false);
    release();
  });

  it("takes as opener the control that had the focus before a part of the box took it", () => {
    const { modal } = page();
    (document.getElementById("m3") as HTMLElement).focus();
    holdFocus(modal)();
    expect(focused()).toBe("opener");
  });

  it("holds only the topmost box; one below that closes first hands its opener up", () => {
    const { outside, modal } = page();
    const releaseOuter = holdFocus(modal);
    (document.getElementById("m3") as HTMLElement).focus();
    const inner = build(`<button id="i1">inner</button>`);
    const releaseInner = holdFocus(inner);
    expect(focused()).toBe("i1");
    expect(modal.hasAttribute("inert")).toBe(true);
    tab();
    expect(focused()).toBe("i1");
    // The box it was opened from closes under it, then the inner one.
    releaseOuter();
    modal.remove();
    expect(focused()).toBe("i1");
    expect(outside.hasAttribute("inert")).toBe(true);
    releaseInner();
    expect(outside.hasAttribute("inert")).toBe(false);
    expect(focused()).toBe("opener");
  });

  it("leaves alone what was inert before it", () => {
    const { outside, modal } = page();
    const already = build(`<p>kept</p>`);
    already.setAttribute("inert", "");
    holdFocus(modal)();
    expect(already.hasAttribute("inert")).toBe(true);
    expect(outside.hasAttribute("inert")).toBe(false);
  });
});
