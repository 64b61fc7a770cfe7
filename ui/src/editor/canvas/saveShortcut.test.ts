import { afterEach, describe, expect, it, vi } from "vitest";
import { labelGlobals } from "../model/labelGlobals";
import { handleSaveShortcut } from "./saveShortcut";

const keyEvent = (ctrlKey: boolean, key: string) => ({ ctrlKey, key, preventDefault: vi.fn() });

describe("handleSaveShortcut", () => {
  afterEach(() => {
    delete labelGlobals().saveDialogRef;
  });

  it.each([
    ["Ctrl+S saves", true, "s", true],
    ["Shift+Ctrl+S (key S) is left alone", true, "S", false],
    ["a plain s is left alone", false, "s", false],
    ["Ctrl with another key is left alone", true, "a", false],
  ])("%s", (_, ctrlKey, key, handled) => {
    const handleSave = vi.fn();
    labelGlobals().saveDialogRef = { handleSave };
    const event = keyEvent(ctrlKey, key);
    expect(handleSaveShortcut(event)).toBe(handled);
    expect(event.preventDefault).toHaveBeenCalledTimes(handled ? 1 : 0);
    expect(handleSave).toHaveBeenCalledTimes(handled ? 1 : 0);
  });

  it("without the save handle still keeps the browser from saving the page", () => {
    const event = keyEvent(true, "s");
    expect(handleSaveShortcut(event)).toBe(true);
    expect(event.preventDefault).toHaveBeenCalled();
  });
});
