// A drag of thousands of selected shapes moves their pictures, not their
// nodes: at every pointer move the nodes carried along with the lead stay
// where they stood, and the layer shows them moved by the lead's offset from
// the pictures of their slices. Their places are written once the motion
// rests (before the hit graph or anyone waiting for the rest reads them), when
// the drag asks where they are (its drop), or when the pictures are dropped.
import type Konva from "konva";
import type { Point } from "../geometry";
import { picturesOf } from "./layerPictures";
import { placeOf } from "./nodePlace";

/** From this many nodes carried on a layer drawn from pictures, their pictures move instead of them. */
export const CARRY_PICTURES_FROM = 200;

/** A node's place, by the drag: `placeQuietly` of the shape nodes. */
type Place = (node: Konva.Node, position: Point) => void;

/** One record carried: where it is, by id. */
interface Carriage {
  id: string;
  x: number;
  y: number;
}

/**
 * The carrying of one drag on the layer: `carry` shows the nodes of the
 * records `offset` from them (placing them itself on a small design or for
 * few nodes), `place` writes the places still owed.
 */
export function carriedNodes(layer: Konva.Layer, nodeOf: (id: string) => Konva.Node | undefined, place: Place) {
  // The records carried as one (the drag hands the same list at every move), their nodes, and the offset from
  // the records by which the nodes stand already.
  let group: { records: readonly Carriage[]; nodes: Konva.Node[]; set: Set<Konva.Node>; placed: Point } | null = null;
  // Records whose node is not where the record says at the start, or that Konva drags itself: placed each step.
  let apart: Carriage[] = [];

  const placeOwed = () => {
    const pictures = picturesOf(layer);
    const carried = pictures?.carried;
    if (!group || !pictures || !carried || carried.place !== placeOwed) return;
    pictures.carried = null;
    const { x, y } = carried;
    for (const node of group.nodes) {
      const at = placeOf(node);
      place(node, { x: at.x + x, y: at.y + y });
    }
    group.placed = { x: group.placed.x + x, y: group.placed.y + y };
  };

  const gather = (records: readonly Carriage[]) => {
    const nodes: Konva.Node[] = [];
    apart = [];
    for (const record of records) {
      const node = nodeOf(record.id);
      if (!node) continue;
      const at = placeOf(node);
      if (node.isDragging() || at.x !== record.x || at.y !== record.y) apart.push(record);
      else nodes.push(node);
    }
    return { records, nodes, set: new Set(nodes), placed: { x: 0, y: 0 } };
  };

  const carry = (records: readonly Carriage[], offset: Point) => {
    const pictures = picturesOf(layer);
    if (!pictures || pictures.slices.length === 0 || records.length < CARRY_PICTURES_FROM) {
      for (const record of records) {
        const node = nodeOf(record.id);
        if (node) place(node, { x: record.x + offset.x, y: record.y + offset.y });
      }
      return;
    }
    if (group?.records !== records) {
      placeOwed();
      group = gather(records);
    }
    for (const record of apart) {
      const node = nodeOf(record.id);
      if (node) place(node, { x: record.x + offset.x, y: record.y + offset.y });
    }
    if (group.nodes.length === 0) return;
    const x = offset.x - group.placed.x;
    const y = offset.y - group.placed.y;
    if (pictures.carried === null) {
      // Shown elsewhere than they stand: the slices' hit graphs no longer hold.
      for (const node of group.nodes) {
        const slice = pictures.sliceOf.get(node);
        if (slice) slice.hitView = null;
      }
      pictures.carried = { nodes: group.set, x, y, place: placeOwed };
    } else if (pictures.carried.x === x && pictures.carried.y === y) {
      return;
    }
    pictures.carried.x = x;
    pictures.carried.y = y;
    pictures.changes++;
    pictures.motions++;
    pictures.moves++;
  };

  return { carry, placeOwed };
}
