// Draws a `rectangle` shape or the rectangular label background.
import { memo } from "react";
import { Rect } from "react-konva";
import type { RendererProps } from "../shapeNode";
import { rectangleNodeAttrs } from "./rectangleNode";

function RectangleShape({ shape, isBackground }: RendererProps) {
  return <Rect {...rectangleNodeAttrs(shape, isBackground)} />;
}

export const RectangleRenderer = memo(RectangleShape);
