// Draws a `circle` shape or the round label background.
import { memo } from "react";
import { Ellipse } from "react-konva";
import type { RendererProps } from "../shapeNode";
import { circleNodeAttrs } from "./circleNode";

function CircleShape({ shape, isBackground }: RendererProps) {
  return <Ellipse {...circleNodeAttrs(shape, isBackground)} />;
}

export const CircleRenderer = memo(CircleShape);
