import { afterEach, describe, expect, it } from "vitest";
import { labelGlobals } from "../../editor/model/labelGlobals";
import type { Shape } from "../../editor/model/shape";
import { buildDesignFile, designFileText } from "./designFile";

afterEach(() => {
  for (const name of ["designKey", "labelName", "labelWidth", "labelHeight", "labelType", "templateId"] as const) {
    delete labelGlobals()[name];
  }
});

const MOMENT = new Date(Date.UTC(2025, 2, 4, 5, 6, 7, 89));

describe("the design file", () => {
  it("of a never saved design with no shapes", () => {
    const text = designFileText(buildDesignFile([], { width: 226.77168, height: 113.38584 }, MOMENT));
    expect(text).toBe(`{
  "className": "Stage",
  "attrs": {
    "width": 226.77168,
    "height": 113.38584
  },
  "children": [
    {
      "className": "Layer",
      "attrs": {},
      "children": []
    }
  ],
  "designSize": {
    "width": 226.77168,
    "height": 113.38584
  },
  "labelProperties": {
    "designKey": "",
    "name": "",
    "templateId": 0,
    "labelWidth": 50,
    "labelHeight": 50,
    "labelType": "rectangle"
  },
  "exportInfo": {
    "format": "Vorpin Design File",
    "version": "1.1",
    "exportedAt": "2025-03-04T05:06:07.089Z"
  }
}`);
  });

  it("carries whole shape records, hidden ones too, as Image or Rect nodes in stacking order", () => {
    Object.assign(labelGlobals(), { designKey: "KEY1234567", labelName: "Shelf", labelWidth: 80, labelHeight: 40, labelType: "circle" });
    const shapes = [
      { id: "canvas-background", type: "rectangle" },
      { id: "b", type: "barcode", x: 1, y: 2, width: 3, height: 4, visible: false },
      { id: "t", type: "table", x: 1, y: 2, width: 3, height: 4 },
      { id: "grid-layer", type: "rectangle" },
    ] as unknown as Shape[];
    const file = JSON.parse(designFileText(buildDesignFile(shapes, { width: 302, height: 151 }, MOMENT)));
    expect(file.children[0].children).toEqual([
      { className: "Image", attrs: shapes[1] },
      { className: "Rect", attrs: shapes[2] },
    ]);
    expect(file.labelProperties).toEqual({
      designKey: "KEY1234567", name: "Shelf", templateId: 0, labelWidth: 80, labelHeight: 40, labelType: "circle",
    });
  });
});
