// The renderer of each kind.
import type { ComponentType } from "react";
import type { ShapeType } from "../model/shape";
import { BarcodeRenderer } from "./codes/BarcodeRenderer";
import { QrCodeRenderer } from "./codes/QrCodeRenderer";
import { CircleRenderer } from "./circle/CircleRenderer";
import { GeometryRenderer } from "./geometry/GeometryRenderer";
import { ImageRenderer } from "./image/ImageRenderer";
import { LineRenderer } from "./line/LineRenderer";
import { PolygonRenderer } from "./polygon/PolygonRenderer";
import { PathTextRenderer } from "./pathText/PathTextRenderer";
import { RectangleRenderer } from "./rectangle/RectangleRenderer";
import type { RendererProps } from "./shapeNode";
import { TableRenderer } from "./table/TableRenderer";
import { TextRenderer } from "./text/TextRenderer";

export const shapeRenderers: Record<ShapeType, ComponentType<RendererProps>> = {
  line: LineRenderer,
  geometry: GeometryRenderer,
  rectangle: RectangleRenderer,
  circle: CircleRenderer,
  polygon: PolygonRenderer,
  text: TextRenderer,
  "path-text": PathTextRenderer,
  image: ImageRenderer,
  barcode: BarcodeRenderer,
  qrcode: QrCodeRenderer,
  table: TableRenderer,
};
