// The exported design file: the stored stage tree with the design size, the
// label's properties and an export header added at the root, written with
// two-space indents.
//
//   {"className":"Stage","attrs":{W,H},"children":[layer],
//    "designSize":{W,H},
//    "labelProperties":{"designKey","name","templateId","labelWidth","labelHeight","labelType"},
//    "exportInfo":{"format":"Vorpin Design File","version":"1.1","exportedAt":"2025-03-04T05:06:07.089Z"}}
import { FALLBACK_SIZE_MM, globalNumber, labelGlobals } from "../../editor/model/labelGlobals";
import type { Shape } from "../../editor/model/shape";
import { buildStageJson, type StageJson, type StageSize } from "../../editor/model/stageJson";

export const DESIGN_FILE_FORMAT = "Vorpin Design File";
export const DESIGN_FILE_VERSION = "1.1";

export interface DesignFile extends StageJson {
  designSize: StageSize;
  labelProperties: {
    designKey: string;
    name: string;
    templateId: number;
    labelWidth: number;
    labelHeight: number;
    labelType: string;
  };
  exportInfo: { format: string; version: string; exportedAt: string };
}

// A text global, or the fallback when it is absent or empty.
function textGlobal(value: unknown, fallback: string): string {
  return typeof value === "string" && value !== "" ? value : fallback;
}

/** The design file of the shapes on a label of `size` canvas px, exported at `now`. */
export function buildDesignFile(shapes: readonly Shape[], size: StageSize, now: Date): DesignFile {
  const globals = labelGlobals();
  return {
    ...buildStageJson(shapes, size),
    designSize: { width: size.width, height: size.height },
    labelProperties: {
      designKey: textGlobal(globals.designKey, ""),
      name: textGlobal(globals.labelName, ""),
      templateId: globalNumber(globals.templateId, 0),
      labelWidth: globalNumber(globals.labelWidth, FALLBACK_SIZE_MM),
      labelHeight: globalNumber(globals.labelHeight, FALLBACK_SIZE_MM),
      labelType: textGlobal(globals.labelType, "rectangle"),
    },
    exportInfo: { format: DESIGN_FILE_FORMAT, version: DESIGN_FILE_VERSION, exportedAt: now.toISOString() },
  };
}

/** The file's text: two spaces per level, no line break at the end. */
export function designFileText(file: DesignFile): string {
  return JSON.stringify(file, null, 2);
}
