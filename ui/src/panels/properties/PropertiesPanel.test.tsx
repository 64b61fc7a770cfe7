// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { shapeDefaults } from "../../editor/model/kinds";
import type { Shape, ShapeType } from "../../editor/model/shape";
import { designStore } from "../../editor/store/designStore";
import { uiStore } from "../../editor/store/uiStore";
import { PropertiesPanel } from "./PropertiesPanel";

globalThis.IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
beforeEach(() => {
  const container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
  act(() => root.render(<PropertiesPanel />));
});
afterEach(() => {
  act(() => root.unmount());
  document.body.innerHTML = "";
  act(() => {
    designStore.getState().loadDesign([]);
    uiStore.setState({ activePanel: "properties", selectionSource: null, selectedTableCell: null, rulerUnit: "mm" });
  });
});

const shape = (id: string, type: ShapeType, fields: Partial<Shape> = {}): Shape =>
  ({ ...shapeDefaults(type), id, name: id, type, x: 100, y: 60, width: 40, height: 20, ...fields }) as Shape;

/** Loads the shapes and selects the listed ids, as clicks on the canvas would. */
function select(shapes: Shape[], ids: string[]) {
  act(() => {
    designStore.getState().loadDesign(shapes);
    ids.forEach((id, n) => designStore.getState().selectShape(id, n > 0));
  });
}
const record = (id: string) => designStore.getState().shapes.find((s) => s.id === id)!;
const undoSteps = () => designStore.getState().history.past.length;
const byTitle = (title: string) => {
  const found = document.querySelector(`[title="${title}"]`);
  if (!found) throw new Error(`no control titled ${title}`);
  return found;
};
const click = (element: Element) => act(() => element.dispatchEvent(new MouseEvent("click", { bubbles: true })));
const text = () => document.querySelector("[data-testid='properties-panel']")!.textContent!;
const sectionHeader = (title: string) =>
  [...document.querySelectorAll("div[role=button][aria-expanded]")].find((e) => e.textContent === title)!;

describe("properties panel", () => {
  it("writes a cell style into the selected cell alone, one undo step each, and Uppercase twice gives none", () => {
    select([shape("t", "table")], ["t"]);
    act(() => uiStore.getState().setSelectedTableCell({ tableId: "t", row: 1, col: 2 }));
    expect(text()).toContain("Cell (2, 3) Text Style");
    click(byTitle("Bold"));
    const cells = record("t").cells!;
    expect(cells[1][2].bold).toBe(true);
    expect(cells.flat().filter((cell) => cell.bold === true)).toHaveLength(1);
    click(byTitle("Uppercase"));
    click(byTitle("Uppercase"));
    expect(record("t").cells![1][2].textTransform).toBe("none");
    expect(undoSteps()).toBe(3);
  });

  it("clears the selected cell when its table leaves the selection and shows the default style again", () => {
    select([shape("t", "table"), shape("r", "rectangle")], ["t"]);
    act(() => uiStore.getState().setSelectedTableCell({ tableId: "t", row: 0, col: 0 }));
    act(() => designStore.getState().selectShape("r"));
    expect(uiStore.getState().selectedTableCell).toBeNull();
    act(() => designStore.getState().selectShape("t"));
    expect(text()).toContain("Default Text Style");
  });

  it("shows the backmost shape's flag and writes its opposite to every selected shape", () => {
    select([shape("bold", "text", { bold: true }), shape("plain", "text", { bold: false })], ["plain", "bold"]);
    expect(byTitle("Bold").className).toContain("border-blue-500");
    click(byTitle("Bold"));
    expect([record("bold").bold, record("plain").bold]).toEqual([false, false]);
  });

  it("offers a text and a path text together three alignments and no paragraph settings", () => {
    select([shape("a", "text"), shape("b", "path-text")], ["a", "b"]);
    expect(document.querySelector("[title='Align Right']")).not.toBeNull();
    for (const missing of ["Bottom Center", "Align Top", "No Wrap"]) expect(document.querySelector(`[title='${missing}']`)).toBeNull();
    expect(text()).not.toContain("Line Height");
  });

  it.each<[string, Shape, string, Record<string, unknown>]>([
    ["Rotation's increase wraps past 359", shape("s", "rectangle", { rotation: 355 }), "Increase Rotation", { rotation: 5 }],
    ["Rotation's decrease wraps below 0", shape("s", "rectangle", { rotation: 5 }), "Decrease Rotation", { rotation: 355 }],
    ["Opacity stops at 100", shape("s", "rectangle", { opacity: 0.95 }), "Increase Opacity", { opacity: 1 }],
    ["a wave's offset decrease stops at 0", shape("s", "path-text", { pathStyle: "wave", pathOffset: -80 }), "Decrease Path Offset", { pathOffset: 0 }],
    ["Dash Size stops at 1", shape("s", "rectangle", { hasStrokeDash: true, strokeDash: [1.5, 1.5] }), "Decrease Dash Size", { strokeDash: [1, 1] }],
    ["a flip never shows pressed and inverts", shape("s", "image", { verticalFlip: true }), "Flip Vertical", { verticalFlip: false }],
  ])("%s", (_name, target, button, fields) => {
    select([target], ["s"]);
    if (button === "Flip Vertical") expect(byTitle(button).className).not.toContain("border-blue-500");
    click(byTitle(button));
    expect(record("s")).toMatchObject(fields);
  });

  it.each<[string, Shape, string]>([
    ["the dash size with one decimal", shape("s", "rectangle", { hasStrokeDash: true, strokeDash: [2.5, 2.5] }), "2.5 px"],
    ["QR level H", shape("s", "qrcode", { level: "H" }), "Approximately 30% error correction."],
    ["QR level L", shape("s", "qrcode", { level: "L" }), "Approximately 7% error correction."],
    ["an invalid pharmacode", shape("s", "barcode", { format: "pharmacode", text: "2" }), "Invalid Pharmacode"],
    ["CODE93's message", shape("s", "barcode", { format: "CODE93", text: "abc~" }), "limited special characters (- . $ / + %)"],
  ])("shows %s", (_name, target, shown) => {
    select([target], ["s"]);
    expect(text()).toContain(shown);
  });

  it("shows widths in inches with the unit's name", () => {
    select([shape("s", "rectangle", { width: 96 })], ["s"]);
    act(() => uiStore.getState().setRulerUnit("in"));
    expect(text()).toContain("Width (inch)");
    expect((document.getElementById("basics-width") as HTMLInputElement).value).toBe("1");
  });

  it("keeps a collapsed section collapsed from shape to shape and opens it again after an empty selection", () => {
    select([shape("a", "rectangle"), shape("b", "rectangle")], ["a"]);
    click(sectionHeader("Basics"));
    act(() => designStore.getState().selectShape("b"));
    expect(sectionHeader("Basics").getAttribute("aria-expanded")).toBe("false");
    act(() => designStore.getState().clearSelection());
    act(() => designStore.getState().selectShape("a"));
    expect(sectionHeader("Basics").getAttribute("aria-expanded")).toBe("true");
  });

  it("brings the properties back for a canvas selection, not for one made in the layers list", () => {
    select([shape("a", "rectangle")], []);
    act(() => uiStore.setState({ activePanel: "layers", selectionSource: "layers" }));
    act(() => designStore.getState().selectShape("a"));
    expect(uiStore.getState().activePanel).toBe("layers");
    act(() => {
      uiStore.getState().setSelectionSource("canvas");
      designStore.getState().selectShape("a");
    });
    expect(uiStore.getState()).toMatchObject({ activePanel: "properties", selectionSource: null });
  });

  it("turns cropping on with the picture's scale kept", () => {
    const image = shape("s", "image", { width: 200, height: 100, originalWidth: 1000, originalHeight: 500, cropLeft: 100, cropTop: 0, cropRight: 600, cropBottom: 500 });
    select([image], ["s"]);
    click(document.getElementById("cropEnabled")!);
    expect(record("s")).toMatchObject({ hasCrop: true, width: 100, height: 100 });
    expect(text()).toContain("Drag the circular handles");
  });
});
