// The picker's preset shapes: nine categories of outlines drawn in a 40 x 40
// preview space, each adding a shape of one kind, sized from the label.
import { relativeShapeSize } from "../model/labelMetrics";
import type { ShapeProps, ShapeType } from "../model/shape";
import type { TranslationKey } from "../../i18n";
import { pointsBounds, regularPolygonPoints } from "./points";

/** A preset's picture: a closed outline through points, or an ellipse at (20, 20). */
export type PresetPreview = { points: readonly number[] } | { rx: number; ry: number };

export interface ShapePreset {
  preview: PresetPreview;
  kind: ShapeType;
  /** Fractions of the label's shorter side; 0 gives a length of 1. */
  widthFactor: number;
  heightFactor: number;
  extra: ShapeProps;
}

export interface PresetCategory {
  titleKey: TranslationKey;
  presets: ShapePreset[];
}

/** A star of n tips about (20, 20), the first tip at the top. */
export function starPoints(n: number, inner: number, outer: number): number[] {
  const points: number[] = [];
  for (let k = 0; k < 2 * n; k++) {
    const r = k % 2 === 0 ? outer : inner;
    const a = (k * Math.PI) / n;
    points.push(20 + r * Math.sin(a), 20 - r * Math.cos(a));
  }
  return points;
}

/** A flower of lobes about (20, 20): one point per whole degree. */
export function flowerPoints(lobes: number, inner: number, outer: number): number[] {
  const points: number[] = [];
  for (let d = 0; d < 360; d++) {
    const a = (d * Math.PI) / 180;
    const r = (inner + outer) / 2 + ((outer - inner) / 2) * Math.sin(lobes * a);
    points.push(20 + r * Math.cos(a), 20 + r * Math.sin(a));
  }
  return points;
}

/** Two decimals at most, trailing zeros dropped. */
const short = (value: number) => String(Math.round(value * 100) / 100);

/** The SVG path of a closed outline: "M x,y L x,y ... Z". */
export function previewPath(points: readonly number[]): string {
  const pairs: string[] = [];
  for (let i = 0; i + 1 < points.length; i += 2) pairs.push(`${short(points[i])},${short(points[i + 1])}`);
  return `M${pairs[0] ?? "0,0"}${pairs
    .slice(1)
    .map((pair) => ` L${pair}`)
    .join("")} Z`;
}

const outline = (points: readonly number[]): PresetPreview => ({ points });

function kindPreset(preview: PresetPreview, kind: ShapeType, widthFactor: number, heightFactor: number, extra: ShapeProps = {}): ShapePreset {
  return { preview, kind, widthFactor, heightFactor, extra };
}

/** A free geometry: its size factors are the points' bounds over 80. */
function geometryPreset(points: readonly number[]): ShapePreset {
  const bounds = pointsBounds(points);
  return { preview: outline(points), kind: "geometry", widthFactor: bounds.width / 80, heightFactor: bounds.height / 80, extra: { points: [...points] } };
}

const ROUNDED_RECT = [
  6, 8, 34, 8, 34.81, 8.08, 35.56, 8.31, 36.83, 9.17, 37.69, 10.44, 37.92, 11.19, 38, 12, 38, 28, 37.92, 28.81, 37.69, 29.56, 36.83, 30.83, 35.56,
  31.69, 34.81, 31.92, 34, 32, 6, 32, 5.19, 31.92, 4.44, 31.69, 3.17, 30.83, 2.31, 29.56, 2.08, 28.81, 2, 28, 2, 12, 2.08, 11.19, 2.31, 10.44, 3.17,
  9.17, 4.44, 8.31, 5.19, 8.08,
];

const HEART = [
  20, 36.89, 17.59, 34.48, 7.27, 23.34, 5.62, 20.87, 4.39, 18.42, 3.64, 15.95, 3.38, 13.41, 3.56, 11.37, 4.08, 9.47, 4.92, 7.76, 6.03, 6.28, 7.38, 5.06,
  8.93, 4.14, 10.66, 3.57, 12.52, 3.37, 14.65, 3.63, 16.66, 4.4, 18.47, 5.6, 20, 7.18, 21.53, 5.6, 23.34, 4.4, 25.35, 3.63, 27.48, 3.37, 29.34, 3.57,
  31.07, 4.14, 32.62, 5.06, 33.97, 6.28, 35.08, 7.76, 35.92, 9.47, 36.44, 11.37, 36.62, 13.41, 36.36, 15.95, 35.61, 18.42, 34.38, 20.87, 32.73, 23.34,
  22.41, 34.5,
];

const CLOUD = [
  6.9, 18.22, 6.12, 18.45, 5.34, 18.85, 3.9, 20.07, 2.76, 21.76, 2.36, 22.74, 2.11, 23.78, 2.01, 24.87, 2.11, 25.99, 2.41, 27.13, 2.95, 28.26, 3.74,
  29.37, 4.81, 30.45, 6.18, 31.46, 7.88, 32.41, 11.1, 32.62, 17.77, 32.68, 30.88, 32.61, 32.47, 32.48, 33.79, 32.12, 34.85, 31.58, 35.7, 30.89, 36.35,
  30.09, 36.83, 29.21, 37.37, 27.39, 37.63, 24.68, 37.42, 22.49, 36.81, 20.74, 35.89, 19.38, 34.74, 18.33, 33.43, 17.53, 30.68, 16.42, 30.44, 16.1,
  30.32, 15.4, 30.02, 13.21, 29.6, 11.86, 28.84, 10.44, 27.62, 9.02, 25.84, 7.67, 24.73, 7.14, 23.37, 6.79, 21.87, 6.7, 20.31, 6.95, 18.79, 7.64, 17.42,
  8.85, 16.82, 9.68, 16.29, 10.67, 15.85, 11.83, 15.5, 13.18, 15.28, 13.43, 14.86, 13.28, 13.48, 12.36, 12.55, 11.9, 11.48, 11.64, 10.3, 11.74, 9.01,
  12.36, 8.46, 12.93, 8.05, 13.74, 7.53, 15.69, 7.22, 17.43, 7.08, 17.99,
];

const line = (points: number[], extra: ShapeProps = {}) => kindPreset(outline(points), "line", 0.6, 0, extra);

export const presetCategories: readonly PresetCategory[] = [
  {
    titleKey: "shape.lines",
    presets: [line([5, 20, 35, 20]), line([20, 5, 20, 35], { rotation: 90 }), line([5, 5, 35, 35], { rotation: 45 }), line([5, 35, 35, 5], { rotation: 315 })],
  },
  {
    titleKey: "shape.basic",
    presets: [
      kindPreset(outline([2, 8, 38, 8, 38, 32, 2, 32]), "rectangle", 0.6, 0.4, { cornerRadius: 0 }),
      kindPreset(outline(ROUNDED_RECT), "rectangle", 0.6, 0.4, { cornerRadius: 10 }),
      kindPreset({ rx: 18, ry: 18 }, "circle", 0.5, 0.5),
      geometryPreset([20, 5, 35, 35, 5, 35]),
      geometryPreset([20, 35, 5, 5, 35, 5]),
    ],
  },
  {
    titleKey: "shape.polygons",
    presets: [4, 5, 6, 7, 8].map((sides) => kindPreset(outline(regularPolygonPoints(sides, 20, 20)), "polygon", 0.5, 0.5, { sides })),
  },
  {
    titleKey: "shape.stars",
    presets: [starPoints(4, 10, 20), starPoints(5, 8, 20), starPoints(6, 10, 20), starPoints(8, 12, 20), starPoints(12, 13, 20)].map(geometryPreset),
  },
  {
    titleKey: "shape.special",
    presets: [starPoints(7, 5, 20), starPoints(12, 8, 20), starPoints(20, 18, 20), flowerPoints(5, 15, 20), flowerPoints(8, 15, 20)].map(geometryPreset),
  },
  {
    titleKey: "shape.arrows",
    presets: [
      [5, 15, 25, 15, 25, 5, 35, 20, 25, 35, 25, 25, 5, 25],
      [35, 15, 15, 15, 15, 5, 5, 20, 15, 35, 15, 25, 35, 25],
      [15, 35, 15, 15, 5, 15, 20, 5, 35, 15, 25, 15, 25, 35],
      [15, 5, 15, 25, 5, 25, 20, 35, 35, 25, 25, 25, 25, 5],
      [3, 20, 13, 5, 13, 15, 27, 15, 27, 5, 37, 20, 27, 35, 27, 25, 13, 25, 13, 35],
    ].map(geometryPreset),
  },
  {
    titleKey: "shape.chat",
    presets: [
      [5, 10, 5, 25, 10, 30, 15, 30, 15, 35, 20, 30, 30, 30, 35, 25, 35, 10, 30, 5, 10, 5, 5, 10],
      HEART,
      [15, 5, 25, 5, 25, 15, 35, 15, 35, 25, 25, 25, 25, 35, 15, 35, 15, 25, 5, 25, 5, 15, 15, 15],
      CLOUD,
      [23, 3, 20, 17, 30, 17, 17, 37, 20, 23, 10, 23],
    ].map(geometryPreset),
  },
  {
    titleKey: "shape.docs",
    presets: [
      [5, 5, 25, 5, 35, 20, 25, 35, 5, 35],
      [30, 5, 30, 35, 10, 35, 10, 5, 10, 10, 25, 10, 10, 10, 10, 15, 25, 15, 10, 15, 10, 20, 25, 20, 10, 20, 10, 5],
      [30, 35, 10, 35, 10, 5, 25, 5, 30, 10, 30, 11, 24, 11, 24, 5, 25, 5, 30, 10],
      [5, 8, 8, 5, 32, 5, 35, 8, 35, 32, 32, 35, 8, 35, 5, 32],
      [15, 5, 25, 5, 35, 15, 35, 25, 25, 35, 15, 35, 5, 25, 5, 15],
    ].map(geometryPreset),
  },
  {
    titleKey: "shape.geometric",
    presets: [
      geometryPreset([10, 30, 30, 30, 35, 10, 5, 10]),
      geometryPreset([10, 30, 35, 30, 30, 10, 5, 10]),
      geometryPreset([5, 30, 35, 30, 20, 5]),
      geometryPreset([10, 5, 30, 5, 35, 20, 30, 35, 10, 35, 5, 20]),
      kindPreset({ rx: 15, ry: 10 }, "circle", 0.5, 0.4),
    ],
  },
];

/** The fields a chosen preset adds: its size from the label, then its own props, which win. */
export function presetShapeFields(preset: ShapePreset): ShapeProps {
  return { width: relativeShapeSize(preset.widthFactor, 5, 30), height: relativeShapeSize(preset.heightFactor, 5, 30), ...preset.extra };
}
