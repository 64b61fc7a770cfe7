// Draws a `geometry` shape.
import { memo } from "react";
import { Line } from "react-konva";
import type { RendererProps } from "../shapeNode";
import { geometryNodeAttrs } from "./geometryNode";

function GeometryShape({ shape }: RendererProps) {
  return <Line {...geometryNodeAttrs(shape)} />;
}

export const GeometryRenderer = memo(GeometryShape);
