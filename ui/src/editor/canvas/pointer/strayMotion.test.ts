// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { filterStrayMotions } from "./strayMotion";

describe("filterStrayMotions", () => {
  let remove = () => {};
  afterEach(() => remove());

  // Each case: the events sent in order (on the canvas unless said), and the motions (by their buttons) a
  // later listener still gets.
  it.each([
    ["hover motions pass", [["mousemove", 0]], [0]],
    ["a drag's motions pass", [["mousedown", 1], ["mousemove", 1], ["mouseup", 0]], [1]],
    ["a buttonless motion during a press is stopped", [["mousedown", 1], ["mousemove", 0], ["mouseup", 0]], []],
    ["after the release, hover motions pass again", [["mousedown", 1], ["mouseup", 0], ["mousemove", 0]], [0]],
    ["a blur ends the press", [["mousedown", 1], ["blur", 0], ["mousemove", 0]], [0]],
    ["a press outside the canvas does not count", [["mousedown outside", 1], ["mousemove", 0]], [0]],
  ] as const)("%s", (_, events, expected) => {
    const canvas = document.body.appendChild(document.createElement("div"));
    remove = filterStrayMotions(canvas);
    const seen: number[] = [];
    const listener = (event: MouseEvent) => seen.push(event.buttons);
    document.body.addEventListener("mousemove", listener);
    for (const [type, buttons] of events) {
      if (type === "blur") window.dispatchEvent(new FocusEvent("blur"));
      else if (type === "mousedown outside") document.body.dispatchEvent(new MouseEvent("mousedown", { buttons, bubbles: true }));
      else canvas.dispatchEvent(new MouseEvent(type, { buttons, bubbles: true }));
    }
    document.body.removeEventListener("mousemove", listener);
    canvas.remove();
    expect(seen).toEqual(expected);
  });
});
