// Draws a `polygon` shape.
import { memo } from "react";
import { Line } from "react-konva";
import type { RendererProps } from "../shapeNode";
import { polygonNodeAttrs } from "./polygonNode";

function PolygonShape({ shape }: RendererProps) {
  return <Line {...polygonNodeAttrs(shape)} />;
}

export const PolygonRenderer = memo(PolygonShape);
