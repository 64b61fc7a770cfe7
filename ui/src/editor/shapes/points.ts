// Point lists of the outlined kinds: flat lists x0, y0, x1, y1, ... in any
// coordinate space, measured and stretched into a shape's box.

/** A box in label px. */
export interface Bounds {
  left: number;
  top: number;
  right: number;
  bottom: number;
  width: number;
  height: number;
}

/** The bounding box of a flat point list; an unpaired last number is ignored, no pair gives all zeros. */
export function pointsBounds(points: readonly number[]): Bounds {
  const pairs = Math.floor(points.length / 2);
  if (pairs === 0) return { left: 0, top: 0, right: 0, bottom: 0, width: 0, height: 0 };
  let left = Infinity;
  let top = Infinity;
  let right = -Infinity;
  let bottom = -Infinity;
  for (let i = 0; i < pairs * 2; i += 2) {
    left = Math.min(left, points[i]);
    right = Math.max(right, points[i]);
    top = Math.min(top, points[i + 1]);
    bottom = Math.max(bottom, points[i + 1]);
  }
  return { left, top, right, bottom, width: right - left, height: bottom - top };
}

/**
 * Stretches the points so that their bounding box fills (0, 0)-(width, height);
 * an axis without extent puts its points on the box's centre line.
 */
export function fitPointsToBox(points: readonly number[], width: number, height: number): number[] {
  const bounds = pointsBounds(points);
  return points.map((value, index) => {
    if (index % 2 === 0) return bounds.width === 0 ? width / 2 : ((value - bounds.left) / bounds.width) * width;
    return bounds.height === 0 ? height / 2 : ((value - bounds.top) / bounds.height) * height;
  });
}

/** The vertices of a regular polygon in the box 2rx x 2ry: the first at the top centre, then clockwise on screen. */
export function regularPolygonPoints(sides: number, rx: number, ry: number): number[] {
  const points: number[] = [];
  for (let i = 0; i < sides; i++) {
    const angle = (i * 2 * Math.PI) / sides;
    points.push(rx + rx * Math.sin(angle), ry - ry * Math.cos(angle));
  }
  return points;
}
