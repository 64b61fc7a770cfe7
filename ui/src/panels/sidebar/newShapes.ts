// The shapes the sidebar's entries add, sized from the open label's shorter
// side (a table keeps its fixed size).
import { v4 as uuidv4 } from "uuid";
import { relativeShapeSize } from "../../editor/model/labelMetrics";
import type { ShapeProps, ShapeType } from "../../editor/model/shape";
import { markTextForAutoFit } from "../../editor/shapes/text/autoFitMarks";

export type NewShapeEntry = "text" | "path-text" | "barcode" | "qrcode" | "table";

/** The kind and fields an entry adds. A new text is marked so its box fits its text at first. */
export function newShapeFields(entry: NewShapeEntry): { kind: ShapeType; props: ShapeProps } {
  switch (entry) {
    case "text": {
      const id = uuidv4();
      markTextForAutoFit(id);
      return {
        kind: "text",
        props: {
          id,
          width: relativeShapeSize(1.1, 5, 70),
          height: relativeShapeSize(0.15, 2, 10),
          fontSize: relativeShapeSize(0.1, 2, 10),
        },
      };
    }
    case "path-text": {
      const side = relativeShapeSize(0.7, 5, 50);
      return { kind: "path-text", props: { width: side, height: side, fontSize: relativeShapeSize(0.1, 2, 10) } };
    }
    case "barcode":
      return {
        kind: "barcode",
        props: {
          width: relativeShapeSize(0.7, 5, 50),
          height: relativeShapeSize(0.35, 5, 20),
          fontSize: relativeShapeSize(0.08, 1, 8),
        },
      };
    case "qrcode": {
      const side = relativeShapeSize(0.5, 5, 35);
      return { kind: "qrcode", props: { width: side, height: side } };
    }
    case "table":
      return {
        kind: "table",
        props: {
          rows: 2,
          cols: 3,
          rowHeights: [20, 20],
          colWidths: [60, 60, 60],
          width: 180,
          height: 40,
          cells: [0, 1].map(() => [0, 1, 2].map(() => ({ text: "" }))),
        },
      };
  }
}
