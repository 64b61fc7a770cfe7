// Draws a `path-text` shape: text along a circle or a wave, with the guide
// path shown while the shape is selected. A double click edits the text.
import type Konva from "konva";
import { memo, useRef } from "react";
import { Group, Path, Rect, TextPath } from "react-konva";
import { useDesignStore } from "../../store/designStore";
import { idSetOf } from "../../model/shapeLookup";
import type { RendererProps } from "../shapeNode";
import { editShapeText, textOnlyWriter } from "../text/editText";
import { pathTextAttrs, pathTextGroupAttrs, pathTextGuideAttrs, pathTextLayout } from "./pathTextNode";

function PathTextShape({ shape, isBackground }: RendererProps) {
  const textRef = useRef<Konva.TextPath>(null);
  const zoom = useDesignStore((state) => state.canvasScale);
  // One set of the selection for all the renderers asking, not a search of it each.
  const isSelected = useDesignStore((state) => idSetOf(state.selectedShapes).has(shape.id));
  const { iw, ih, data, hasText } = pathTextLayout(shape);
  const edit = () => editShapeText(textRef.current, shape, textOnlyWriter(shape), false);
  return (
    <Group {...pathTextGroupAttrs(shape, iw, ih, isBackground)}>
      <Rect width={iw} height={ih} listening={false} />
      {hasText && isSelected && <Path {...pathTextGuideAttrs(shape, data, zoom)} />}
      {hasText && <TextPath ref={textRef} {...pathTextAttrs(shape, data)} onDblClick={edit} onDblTap={edit} />}
    </Group>
  );
}

export const PathTextRenderer = memo(PathTextShape);
