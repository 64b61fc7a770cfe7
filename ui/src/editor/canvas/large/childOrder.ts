// Konva numbers the children of a parent again, all of them, whenever one
// child moves in the stacking order or leaves it. react-konva puts every new
// shape node in its place with such a move (before the furniture drawn over
// the shapes) and takes every node away with such a leave, so mounting or
// unmounting n shapes numbered the layer's children n times over. Here only
// the children whose place changed are numbered again: the same order, the
// same numbers, the same warnings and redraw requests.
import type Konva from "konva";
import { replaceStacking, requestDraw } from "../../shapes/konvaInternals";

function renumber(parent: Konva.Container, from: number, to: number): void {
  for (let i = from; i <= to; i++) parent.children[i].index = i;
  requestDraw(parent);
}

let installed = false;

/** Installs the numbering of moved children only, once for the page. */
export function renumberMovedChildrenOnly(): void {
  if (installed) return;
  installed = true;
  replaceStacking({
    setZIndex: (konvas) =>
      function (this: Konva.Node, zIndex: number) {
        const parent = this.parent;
        // Konva's own way, warning included, for a move it does not expect.
        if (!parent || !(zIndex >= 0 && zIndex < parent.children.length)) return konvas.call(this, zIndex);
        const index = this.index;
        parent.children.splice(index, 1);
        parent.children.splice(zIndex, 0, this);
        renumber(parent, Math.min(index, zIndex), Math.max(index, zIndex));
        return this;
      },
    remove: (node) => {
      const parent = node.getParent();
      if (parent && parent.children) {
        parent.children.splice(node.index, 1);
        renumber(parent, node.index, parent.children.length - 1);
        node.parent = null;
      }
    },
  });
}
