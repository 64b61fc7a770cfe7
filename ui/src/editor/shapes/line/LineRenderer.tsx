// Draws a `line` shape, with an arrow head when it has one.
import { memo } from "react";
import { Arrow } from "react-konva";
import type { RendererProps } from "../shapeNode";
import { lineNodeAttrs } from "./lineNode";

function LineShape({ shape }: RendererProps) {
  return <Arrow {...lineNodeAttrs(shape)} />;
}

export const LineRenderer = memo(LineShape);
