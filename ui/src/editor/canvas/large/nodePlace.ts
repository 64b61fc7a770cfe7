// A node's place read off its attributes. Konva's getters cost about half a
// microsecond a call here: with thousands of nodes they were most of a walk's time.
import type Konva from "konva";
import type { Point } from "../geometry";

export function placeOf(node: Konva.Node): Point {
  const { x = 0, y = 0 } = node.attrs as { x?: number; y?: number };
  return { x, y };
}
