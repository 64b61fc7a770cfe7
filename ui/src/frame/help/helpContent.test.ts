import { describe, expect, it } from "vitest";
import { translateIn } from "../../i18n";
import { shortcutRows, splitKeyCaption } from "./helpContent";

describe("splitKeyCaption", () => {
  it.each([
    ["[MOUSE] Scroll", "", ["Scroll"]],
    ["Shift + [MOUSE] Click", "Shift +", ["Click"]],
    ["Ctrl + A", "Ctrl + A", []],
    [" A [MOUSE] b [MOUSE]c ", "A", ["b", "c"]],
  ])("%j reads as %j then %j", (caption, lead, afterMouse) => {
    expect(splitKeyCaption(caption)).toEqual({ lead, afterMouse });
  });
});

describe("shortcutRows", () => {
  it("name keys every table holds, in the guide's order", () => {
    expect(shortcutRows).toHaveLength(19);
    expect(shortcutRows[0]).toEqual({ caption: "help.key_scroll", description: "help.shortcut_scroll" });
    expect(shortcutRows[18]).toEqual({ caption: "help.key_ctrl_slash", description: "help.shortcut_ctrl_slash" });
    for (const { caption, description } of shortcutRows) {
      expect(translateIn("en-US", caption)).not.toBe(caption);
      expect(translateIn("en-US", description)).not.toBe(description);
    }
    expect(translateIn("de-DE", shortcutRows[6].caption)).toBe("Strg + A");
  });
});
