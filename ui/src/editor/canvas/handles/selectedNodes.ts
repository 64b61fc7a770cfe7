// The nodes of the selected shapes, for the handles. Gathering every shape
// node of the layer at each change of the selection walked 10,000 nodes for
// a selection of one, or of none: the nodes found are kept by id, and the
// layer is walked again only when one of them is no longer the shape's node
// there or a selected shape was not found.
import type Konva from "konva";
import { shapeNodesById } from "../large/shapeNodes";

/** The selected shapes' nodes in selection order, and the ids that have none. */
export interface SelectedNodes {
  nodes: Konva.Node[];
  missing: string[];
}

const kept = new WeakMap<Konva.Layer, Map<string, Konva.Node>>();

// Whether the node kept for an id is still that shape's node on the layer (a node taken off has none).
const stillThere = (layer: Konva.Layer, id: string, node: Konva.Node | undefined) =>
  node !== undefined && node.attrs.id === id && node.getLayer() === layer;

function lookUp(layer: Konva.Layer, byId: Map<string, Konva.Node>, ids: readonly string[]): SelectedNodes | null {
  const nodes: Konva.Node[] = [];
  for (const id of ids) {
    const node = byId.get(id);
    if (!stillThere(layer, id, node)) return null;
    nodes.push(node!);
  }
  return { nodes, missing: [] };
}

/** The nodes of the shapes `ids` on the layer. */
export function selectedNodes(layer: Konva.Layer, ids: readonly string[]): SelectedNodes {
  if (ids.length === 0) return { nodes: [], missing: [] };
  const known = kept.get(layer);
  const found = known && lookUp(layer, known, ids);
  if (found) return found;
  const byId = shapeNodesById(layer);
  kept.set(layer, byId);
  const nodes: Konva.Node[] = [];
  const missing: string[] = [];
  for (const id of ids) {
    const node = byId.get(id);
    if (node) nodes.push(node);
    else missing.push(id);
  }
  return { nodes, missing };
}
