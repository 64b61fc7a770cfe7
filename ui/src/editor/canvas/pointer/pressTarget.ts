// Which shape a pointer press names: the first node with a shape's id on the
// way up from the node under the pointer.

/** What the walk needs of a canvas node. */
export interface PressNode {
  id(): string;
  getParent(): PressNode | null;
  getClassName(): string;
}

export const BACKGROUND_ID = "canvas-background";

/** The outcome of a press: it belongs to the transform handles, names a shape, or hits nothing. */
export type PressTarget = { kind: "handles" } | { kind: "shape"; id: string } | { kind: "none" };

/**
 * Walks up from the topmost node under the pointer: the transform handles
 * keep the press for themselves; the first id that is not the label
 * background names the shape.
 */
export function pressTarget(node: PressNode | null): PressTarget {
  for (let current = node; current; current = current.getParent()) {
    if (current.getClassName() === "Transformer") return { kind: "handles" };
    const id = current.id();
    if (id && id !== BACKGROUND_ID) return { kind: "shape", id };
  }
  return { kind: "none" };
}
