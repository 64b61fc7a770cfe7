// Draws a `text` shape as a Konva Text whose box stays fitted to its text;
// a double click edits the text in place.
import type Konva from "konva";
import { memo, useRef } from "react";
import { Text } from "react-konva";
import type { RendererProps } from "../shapeNode";
import { editShapeText, textBoxWriter } from "./editText";
import { textNodeAttrs } from "./textNode";
import { useTextBoxFit } from "./useTextBoxFit";

function TextShape({ shape, isBackground }: RendererProps) {
  const nodeRef = useRef<Konva.Text>(null);
  useTextBoxFit(shape, nodeRef);
  const edit = () => editShapeText(nodeRef.current, shape, textBoxWriter(shape), true);
  return <Text ref={nodeRef} {...textNodeAttrs(shape, isBackground)} onDblClick={edit} onDblTap={edit} />;
}

export const TextRenderer = memo(TextShape);
