// @vitest-environment jsdom
import { act, useState } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { ColorPicker } from "./ColorPicker";
import { channelsOf, colorSwatches, isHexColor, withChannel } from "./colorValues";

globalThis.IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
let changes: string[];
beforeEach(() => {
  const container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
  changes = [];
});
afterEach(() => {
  act(() => root.unmount());
  document.body.innerHTML = "";
});

// The picker on a colour that follows its own changes, as a store would.
function Harness({ initial }: { initial: string }) {
  const [value, setValue] = useState(initial);
  return <ColorPicker value={value} onChange={(color) => (changes.push(color), setValue(color))} />;
}
const open = (initial: string) => {
  act(() => root.render(<Harness initial={initial} />));
  click(document.querySelector("button[title='Select Color']")!);
};
const click = (element: Element) => act(() => element.dispatchEvent(new MouseEvent("click", { bubbles: true })));
const hexField = () => document.querySelector<HTMLInputElement>("input[placeholder='#000000']")!;
const channelFields = () => [...document.querySelectorAll<HTMLInputElement>("input[type='number']")];
// Types a whole new text into a field the way React sees typing.
function type(input: HTMLInputElement, text: string) {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
  act(() => {
    setter.call(input, text);
    input.dispatchEvent(new Event("input", { bubbles: true }));
  });
}

describe("colour values", () => {
  it("has 80 swatches of six lower-case digits", () => {
    expect(colorSwatches).toHaveLength(80);
    expect(colorSwatches.every((c) => /^#[0-9a-f]{6}$/.test(c))).toBe(true);
  });
  it.each([["#12", false], ["#123", true], ["#A1B2C3", true], ["#12345", false], ["123456", false]])("%s is a colour: %s", (text, ok) => {
    expect(isHexColor(text)).toBe(ok);
  });
  it("reads a three-digit form with each digit twice and writes channels held to 0..255", () => {
    expect(channelsOf("#abc")).toEqual({ r: 170, g: 187, b: 204 });
    expect(withChannel("#112233", "g", "300")).toBe("#11ff33");
    expect(withChannel("#112233", "r", "")).toBe("#002233");
    expect(withChannel("", "b", "16px")).toBe("#000010");
  });
});

describe("ColorPicker", () => {
  it("applies a typed colour once it is complete and restores the colour when left incomplete", () => {
    open("#ff0000");
    type(hexField(), "#12");
    expect(changes).toEqual([]);
    type(hexField(), "#123");
    expect(changes).toEqual(["#123"]);
    expect(channelFields().map((f) => f.value)).toEqual(["17", "34", "51"]);
    type(hexField(), "#12");
    act(() => hexField().dispatchEvent(new FocusEvent("focusout", { bubbles: true })));
    expect(hexField().value).toBe("#123");
  });

  it("writes a channel change as lower-case hexadecimal", () => {
    open("#FF0000");
    type(channelFields()[1], "300");
    expect(changes).toEqual(["#ffff00"]);
  });

  it("marks only the swatch equal to the value, applies a click and closes", () => {
    open("#FF0000");
    expect(document.querySelector("button[title='#ff0000']")!.className).toContain("border-gray-200");
    click(document.querySelector("button[title='#0000ff']")!);
    expect(changes).toEqual(["#0000ff"]);
    expect(document.querySelector("[role='dialog']")).toBeNull();
  });

  it("closes without a change on a click beside the pop-up", () => {
    open("#000000");
    click(document.querySelector("[data-testid='color-picker-backdrop']")!);
    expect(document.querySelector("[role='dialog']")).toBeNull();
    expect(changes).toEqual([]);
  });

  it("shows transparent with empty fields", () => {
    open("transparent");
    expect(hexField().value).toBe("");
    expect(channelFields().map((f) => f.value)).toEqual(["", "", ""]);
    expect(document.querySelector("[role='dialog']")!.textContent).toContain("transparent");
  });
});
