// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { shapeDefaults } from "../../model/kinds";
import type { DrawnShape } from "../shapeNode";
import { useBarcodePicture, useQrPicture } from "./useCodePictures";

// The generators as they are, with their calls counted.
const calls = vi.hoisted(() => ({ barcode: 0, qr: 0 }));
vi.mock("jsbarcode", async (original) => {
  const real = ((await original()) as { default: (...args: unknown[]) => unknown }).default;
  return { default: (...args: unknown[]) => (calls.barcode++, real(...args)) };
});
vi.mock("qrcode-svg", async (original) => {
  const Real = ((await original()) as { default: new (options: object) => { svg(): string } }).default;
  return { default: class extends Real { constructor(options: object) { calls.qr++; super(options); } } };
});

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

function Codes({ barcode, qr }: { barcode: DrawnShape; qr: DrawnShape }) {
  useBarcodePicture(barcode);
  useQrPicture(qr);
  return null;
}

const barcode = { ...shapeDefaults("barcode"), id: "b", type: "barcode", displayValue: false } as DrawnShape;
const qr = { ...shapeDefaults("qrcode"), id: "q", type: "qrcode" } as DrawnShape;

describe("code pictures", () => {
  let root: Root;
  beforeEach(() => {
    calls.barcode = calls.qr = 0;
    root = createRoot(document.createElement("div"));
  });
  afterEach(() => act(() => root.unmount()));

  const show = (b: Partial<DrawnShape>, q: Partial<DrawnShape>) =>
    act(() => root.render(<Codes barcode={{ ...barcode, ...b }} qr={{ ...qr, ...q }} />));

  it("are made once for moving, turning, fading, locking and hiding, and again for a field they show", () => {
    show({}, {});
    expect(calls).toEqual({ barcode: 1, qr: 1 });
    for (const placement of [{ x: 40 }, { y: 12, rotation: 45 }, { opacity: 0.3 }, { locked: true, name: "moved" }]) {
      show(placement, placement);
    }
    expect(calls).toEqual({ barcode: 1, qr: 1 });
    show({ text: "987" }, { level: "H" });
    expect(calls).toEqual({ barcode: 2, qr: 2 });
    show({ text: "987", width: 120 }, { level: "H", stroke: "#ff0000" });
    expect(calls).toEqual({ barcode: 3, qr: 3 });
  });
});
