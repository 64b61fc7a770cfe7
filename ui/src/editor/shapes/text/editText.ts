// Opening the in-place editor from a double click on a text or path text:
// the shape becomes the sole selection and the edit writes to the store.
import type Konva from "konva";
import { designStore } from "../../store/designStore";
import type { DrawnShape } from "../shapeNode";
import { openTextEditor, type TextEditorChange } from "./textEditor";

/** Selects the shape alone, then edits its text over the node. */
export function editShapeText(node: Konva.Node | null, shape: DrawnShape, onChange: TextEditorChange, multiline: boolean) {
  const store = designStore.getState();
  store.clearSelection();
  store.selectShape(shape.id, false);
  openTextEditor(node, shape, onChange, multiline);
}

/** The write-back of a text shape: the text and its box, whose top-left corner stays put. */
export function textBoxWriter(shape: DrawnShape): TextEditorChange {
  const left = shape.x - shape.width / 2;
  const top = shape.y - shape.height / 2;
  return (text, size, transient) => {
    const props: Record<string, unknown> = { text };
    if (size) Object.assign(props, { width: size.width, height: size.height, x: left + size.width / 2, y: top + size.height / 2 });
    designStore.getState().updateShapes([{ id: shape.id, props }], !transient, false);
  };
}

/** The write-back of a path text: its text alone. */
export function textOnlyWriter(shape: DrawnShape): TextEditorChange {
  return (text, _size, transient) => designStore.getState().updateShapes([{ id: shape.id, props: { text } }], !transient, false);
}
