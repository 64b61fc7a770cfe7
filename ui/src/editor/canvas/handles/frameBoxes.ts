// The handles' frame is the box around every framed node's own box (its
// client rect before its transform) carried through its absolute transform.
// With 10,000 shapes selected, working out those own boxes was most of the
// frame's cost, and most of a select-all's, though they seldom change: each
// node's box is kept with the node's count of attribute writes, and taken
// again while the count stays (an attribute written around Konva's setters,
// as a drag writes places, must be one that leaves the own box as it is).
// The frame is worked out from the boxes exactly as Konva does, point for
// point.
import Konva from "konva";
import { attributeWrites, replaceFrameRect, type FrameRect } from "../../shapes/konvaInternals";

interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

// Shapes whose own box is a function of their attributes alone. A text's box also
// follows its laid-out lines when its size is left to them; a container's follows its children.
const BOX_FROM_ATTRS = new Set(["Rect", "Circle", "Ellipse", "Line", "Arrow", "Path", "RegularPolygon", "Star", "Ring", "Wedge"]);
const BOX_FROM_SIZE = new Set(["Text", "Image"]);

/** Whether a node's own box can be kept while its attributes stay the same. */
export function keepsBoxWithAttrs(node: Konva.Node): boolean {
  const kind = node.getClassName();
  if (BOX_FROM_ATTRS.has(kind)) return true;
  return BOX_FROM_SIZE.has(kind) && typeof node.attrs.width === "number" && typeof node.attrs.height === "number";
}

interface KeptBox {
  /** The node's count of attribute writes when the box was computed. */
  writes: number;
  stroked: boolean;
  box: Box;
}

/** The own boxes of nodes, kept while their attributes stay the same. */
export class NodeBoxes {
  private kept = new WeakMap<Konva.Node, KeptBox>();

  /** The node's client rect before its transform, without shadow, with its stroke unless `skipStroke`. */
  boxOf(node: Konva.Node, skipStroke: boolean): Box {
    const writes = attributeWrites(node);
    const stroked = !skipStroke;
    const kept = this.kept.get(node);
    if (kept && kept.writes === writes && kept.stroked === stroked) return kept.box;
    const box = node.getClientRect({ skipTransform: true, skipShadow: true, skipStroke });
    if (keepsBoxWithAttrs(node)) this.kept.set(node, { writes, stroked, box });
    return box;
  }
}

/**
 * The frame around the nodes, turned by `rotation` degrees: Konva's own
 * computation of a transformer's frame, with each node's own box from `boxes`.
 */
export function frameAround(nodes: readonly Konva.Node[], rotation: number, skipStroke: boolean, boxes: NodeBoxes): FrameRect {
  const tr = new Konva.Transform();
  tr.rotate(-Konva.getAngle(rotation));
  // Konva's Transform.point written out, by index: no point object for each of the 4 corners of 10,000
  // nodes, and no array iterator to take a matrix apart.
  const turn = tr.getMatrix();
  const turned = turn[0] !== 1 || turn[1] !== 0 || turn[2] !== 0 || turn[3] !== 1 || turn[4] !== 0 || turn[5] !== 0;
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  const corners = [0, 0, 0, 0, 0, 0, 0, 0];
  for (const node of nodes) {
    const box = boxes.boxOf(node, skipStroke);
    const m = node.getAbsoluteTransform().getMatrix();
    const left = box.x;
    const top = box.y;
    const right = box.x + box.width;
    const bottom = box.y + box.height;
    corners[0] = m[0] * left + m[2] * top + m[4];
    corners[1] = m[1] * left + m[3] * top + m[5];
    corners[2] = m[0] * right + m[2] * top + m[4];
    corners[3] = m[1] * right + m[3] * top + m[5];
    corners[4] = m[0] * right + m[2] * bottom + m[4];
    corners[5] = m[1] * right + m[3] * bottom + m[5];
    corners[6] = m[0] * left + m[2] * bottom + m[4];
    corners[7] = m[1] * left + m[3] * bottom + m[5];
    for (let i = 0; i < 8; i += 2) {
      const x = turned ? turn[0] * corners[i] + turn[2] * corners[i + 1] + turn[4] : corners[i];
      const y = turned ? turn[1] * corners[i] + turn[3] * corners[i + 1] + turn[5] : corners[i + 1];
      if (x < minX) minX = x;
      if (x > maxX) maxX = x;
      if (y < minY) minY = y;
      if (y > maxY) maxY = y;
    }
  }
  tr.invert();
  const p = tr.point({ x: minX, y: minY });
  return { x: p.x, y: p.y, width: maxX - minX, height: maxY - minY, rotation: Konva.getAngle(rotation) };
}

/** Makes the transformer work its frame out from kept boxes; returns what undoes it. */
export function frameFromKeptBoxes(transformer: Konva.Transformer, boxes = new NodeBoxes()): () => void {
  return replaceFrameRect(transformer, (konvas) => () => {
    const nodes = transformer.nodes();
    if (nodes.length === 0) return konvas();
    return frameAround(nodes, transformer.rotation(), transformer.ignoreStroke(), boxes);
  });
}
