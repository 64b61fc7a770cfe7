// The shapes the sidebar's entries add, with the fields their kinds give a
// new shape (sized from the open label's shorter side, a table at its fixed size).
import { v4 as uuidv4 } from "uuid";
import { kindTrait } from "../../editor/model/kinds";
import type { ShapeProps, ShapeType } from "../../editor/model/shape";
import { markTextForAutoFit } from "../../editor/shapes/text/autoFitMarks";

/** The fields a new shape of the kind starts with. A new text box is marked so that it fits its text at first. */
export function newShapeFields(kind: ShapeType): ShapeProps {
  const props = kindTrait(kind, "newShape")?.() ?? {};
  if (kindTrait(kind, "refitsBox") !== true) return props;
  const id = uuidv4();
  markTextForAutoFit(id);
  return { id, ...props };
}
