import { describe, expect, it } from "vitest";
import { loadableImageSrc } from "./kinds/image";
import { shapeText } from "./shapeText";

describe("shapeText", () => {
  it.each<[unknown, string]>([
    [{ text: "Hello" }, "Hello"],
    [{ text: 5 }, "5"],
    [{ text: 0 }, "0"],
    [{ text: false }, "false"],
    [{ text: null }, ""],
    [{}, ""],
    [null, ""],
    [{ text: { toString: 1 } }, ""],
  ])("reads the text of %j as %j", (record, text) => {
    expect(shapeText(record as { text?: unknown })).toBe(text);
  });
});

describe("loadableImageSrc", () => {
  it.each<[unknown, string | null]>([
    ["data:image/png;base64,iVBORw0KGgo=", "data:image/png;base64,iVBORw0KGgo="],
    ["DATA:Image/jpeg;base64,/9j/", "DATA:Image/jpeg;base64,/9j/"],
    ["https://example.com/logo.png", null],
    ["//example.com/logo.png", null],
    ["file:///etc/passwd", null],
    ["data:text/html,<script>", null],
    ["logo.png", null],
    ["", null],
    [5, null],
    [undefined, null],
  ])("loads %j as %j", (src, loadable) => {
    expect(loadableImageSrc(src)).toBe(loadable);
  });
});
