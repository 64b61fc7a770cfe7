import { describe, expect, it } from "vitest";
import type { Shape } from "../../editor/model/shape";
import { contextMenuContent } from "./contextEntries";

const shape = (id: string, type: string, locked = false) => ({ id, type, locked }) as Shape;
const doc = [shape("t1", "text"), shape("t2", "text"), shape("b", "barcode", true), shape("r", "rectangle", true)];

describe("context menu content", () => {
  it.each<[string[], string, string]>([
    [[], "context.background", ""],
    [["t1", "t2"], "type.texts", "context.lock"],
    [["t1", "b"], "type.objects", "context.lock"],
    [["b"], "type.barcode", "context.unlock"],
    [["b", "r"], "type.objects", "context.unlock"],
  ])("for %o: title %s, lock entry %s", (ids, title, lock) => {
    const content = contextMenuContent(doc, ids);
    expect(content.titleKey).toBe(title);
    expect(content.commands[2]?.labelKey ?? "").toBe(lock);
  });

  it("without a selection offers Select All alone", () => {
    const content = contextMenuContent(doc, []);
    expect([content.commands, content.group.map((e) => e.action)]).toEqual([[], ["selectAll"]]);
  });

  it("with a selection: three commands, then the four moves", () => {
    const content = contextMenuContent(doc, ["r"]);
    expect([...content.commands, ...content.group].map((e) => e.action)).toEqual([
      "duplicate", "delete", "lock", "bringForward", "sendBackward", "bringToFront", "sendToBack",
    ]);
  });
});
