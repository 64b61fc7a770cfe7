// The renderer of each kind. Kinds without one here draw nothing.
import type { ComponentType } from "react";
import type { ShapeType } from "../model/shape";
import { CircleRenderer } from "./circle/CircleRenderer";
import { GeometryRenderer } from "./geometry/GeometryRenderer";
import { ImageRenderer } from "./image/ImageRenderer";
import { LineRenderer } from "./line/LineRenderer";
import { PolygonRenderer } from "./polygon/PolygonRenderer";
import { RectangleRenderer } from "./rectangle/RectangleRenderer";
import type { RendererProps } from "./shapeNode";

export const shapeRenderers: Partial<Record<ShapeType, ComponentType<RendererProps>>> = {
  line: LineRenderer,
  geometry: GeometryRenderer,
  rectangle: RectangleRenderer,
  circle: CircleRenderer,
  polygon: PolygonRenderer,
  image: ImageRenderer,
};
