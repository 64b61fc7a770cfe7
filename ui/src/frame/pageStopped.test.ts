// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import type { LabelGlobals } from "../editor/model/labelGlobals";
import { notePageStart, reportPageStop } from "./pageStopped";

afterEach(() => {
  localStorage.clear();
  window.history.replaceState(null, "", "/index.html");
});

const services = () => ({ openLabel: vi.fn(async () => undefined), showWarning: vi.fn() });

describe("a page in place of one that stopped", () => {
  it("keeps the open label's key as the globals change, and after a stop opens that label, then says so, once", async () => {
    const before: LabelGlobals = { designKey: "" };
    notePageStart(before, localStorage);
    Object.assign(before, { designKey: "SHELF00001" });
    expect(before.designKey).toBe("SHELF00001");

    window.history.replaceState(null, "", "/index.html?page-stopped");
    const after: LabelGlobals = { designKey: "" };
    notePageStart(after, localStorage);
    expect(window.location.search).toBe("");
    const report = services();
    await reportPageStop(report);
    expect(report.openLabel).toHaveBeenCalledWith("SHELF00001");
    expect(report.showWarning).toHaveBeenCalledWith("Page Stopped", expect.stringContaining("as it was last saved"));
    expect(report.openLabel.mock.invocationCallOrder[0]).toBeLessThan(report.showWarning.mock.invocationCallOrder[0]);

    const again = services();
    await reportPageStop(again);
    expect(again.showWarning).not.toHaveBeenCalled();
  });

  it("opens nothing when the design that was open had never been saved", async () => {
    const before: LabelGlobals = {};
    notePageStart(before, localStorage);
    before.designKey = "";
    window.history.replaceState(null, "", "/index.html?page-stopped");
    notePageStart({}, localStorage);
    const report = services();
    await reportPageStop(report);
    expect(report.openLabel).not.toHaveBeenCalled();
    expect(report.showWarning).toHaveBeenCalledOnce();
  });

  it("says nothing on an ordinary start", async () => {
    notePageStart({}, localStorage);
    const report = services();
    await reportPageStop(report);
    expect(report.showWarning).not.toHaveBeenCalled();
  });
});
