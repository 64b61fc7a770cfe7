// Moving the selection by dragging. Only nodes move while the pointer does;
// the document is written once, at the end of the gesture, so that every drag
// is one undo step. The lead shape snaps (see snapping.ts) and the other
// selected shapes keep their offsets to it.
import type { Shape } from "../../model/shape";
import { idSetOf, shapesById } from "../../model/shapeLookup";
import type { ShapeChange } from "../../store/designStore";
import type { Point } from "../geometry";
import { emptySnapMemory, snapAgainst, snapTargets, type SnapGuides, type SnapMemory, type SnapScene, type SnapTargets } from "./snapping";

/** What a drag reads of the document. */
export interface DragDocument {
  shapes: readonly Shape[];
  selectedShapes: readonly string[];
}

/** The shape nodes of the canvas, by shape id, in label px. */
export interface DragNodes {
  position(id: string): Point | undefined;
  place(id: string, position: Point): void;
  /**
   * Puts the nodes of the records `offset` from them: the selection carried along with its lead. The same
   * list comes at every step of a gesture. A canvas may show them so and place them later, by the time
   * `position` is asked.
   */
  carry(records: readonly Carried[], offset: Point): void;
  /** Tells the canvas that the placements of one step are done. */
  settle(): void;
}

/** A shape carried along with the lead: its id and where its record has it. */
export interface Carried {
  id: string;
  x: number;
  y: number;
}

/**
 * The state of one gesture, kept outside the stores. "pan" drags the view
 * and moves no shape; "shapes" moves the selection.
 */
export interface DragSession {
  mode: "idle" | "pan" | "shapes";
  leadId: string | null;
  /** The lead's centre as last placed. */
  lastApplied: Point | null;
  /** The lead's centre as the pointer alone would have put it. */
  unsnapped: Point | null;
  lastPointer: Point | null;
  /** Where the press that may start the gesture was: the motion counts from there. */
  pressPointer: Point | null;
  memory: SnapMemory;
  /** What the lead snaps against, built when the gesture starts: the document does not change while it runs. */
  targets: SnapTargets | null;
  /** The other moving shapes, carried by the lead's offset, and the locked selected ones, held at their records. */
  carried: Carried[];
  held: Carried[];
}

export const idleDragSession = (): DragSession => ({
  mode: "idle",
  leadId: null,
  lastApplied: null,
  unsnapped: null,
  lastPointer: null,
  pressPointer: null,
  memory: emptySnapMemory(),
  targets: null,
  carried: [],
  held: [],
});

/** What a drag start is: a pan, a move of the selection, or a drag of a node that must not move. */
export type DragStartVerdict = "pan" | "shapes" | "refuse";

// Konva reports a move of every dragged node (all the selected ones), so these run thousands of times per pointer move.
const recordOf = (doc: DragDocument, id: string) => shapesById(doc.shapes).get(id);
const isSelected = (doc: DragDocument, id: string) => idSetOf(doc.selectedShapes).has(id);

/**
 * Judges the node a drag starts on (null for the stage itself). A shape
 * node that is not selected must not move: a Shift-press on a selected
 * shape takes it out of the selection while the press still starts a drag
 * of its node.
 */
export function dragStartVerdict(doc: DragDocument, targetId: string | null): DragStartVerdict {
  if (targetId === null) return "pan";
  if (!recordOf(doc, targetId)) return "pan";
  return isSelected(doc, targetId) ? "shapes" : "refuse";
}

/** The selected shapes that move with a drag: those with a record that are not locked, in selection order. */
function movingIds(doc: DragDocument): string[] {
  return doc.selectedShapes.filter((id) => {
    const record = recordOf(doc, id);
    return record !== undefined && record.locked !== true;
  });
}

/**
 * Notes the pointer at a press, before any drag it starts. The drag starts
 * only once the pointer has gone some way from the press, and the moves
 * made while the page was busy with the press arrive merged into one: the
 * motion is counted from the press, not from that first move.
 */
export function notePress(session: DragSession, pointer: Point | null): void {
  if (session.mode === "idle") session.pressPointer = pointer;
}

/**
 * Starts a gesture, once; later starts of the same gesture (other nodes
 * joining it) change nothing. A move of the selection gathers its snap
 * targets from the scene here and counts the pointer's motion from the
 * press (`pointer`, the pointer now, when no press was noted).
 */
export function beginDrag(
  session: DragSession,
  doc: DragDocument,
  verdict: "pan" | "shapes",
  pointer: Point | null,
  scene: SnapScene,
): void {
  if (session.mode !== "idle") return;
  session.mode = verdict;
  session.memory = emptySnapMemory();
  if (verdict === "pan") return;
  const leadId = movingIds(doc)[0] ?? null;
  const lead = leadId === null ? undefined : recordOf(doc, leadId);
  if (!lead) {
    session.mode = "pan";
    return;
  }
  session.leadId = lead.id;
  session.lastApplied = { x: lead.x, y: lead.y };
  session.unsnapped = { x: lead.x, y: lead.y };
  session.lastPointer = session.pressPointer ?? pointer;
  session.targets = snapTargets(scene, doc.selectedShapes);
  const moving = new Set(movingIds(doc));
  for (const id of doc.selectedShapes) {
    const record = recordOf(doc, id);
    if (!record || id === lead.id) continue;
    (moving.has(id) ? session.carried : session.held).push({ id, x: record.x, y: record.y });
  }
}

/**
 * One pointer movement: the lead follows the pointer and snaps, the other
 * moving shapes keep their offsets to it, locked members stay where their
 * records are. Returns the guides to show, or null when nothing moved.
 */
export function dragStep(session: DragSession, doc: DragDocument, pointer: Point | null, nodes: DragNodes): SnapGuides | null {
  if (session.mode !== "shapes" || !session.leadId || !session.lastApplied || !session.unsnapped || !session.targets) return null;
  const lead = recordOf(doc, session.leadId);
  if (!lead) return null;
  const previous = session.lastPointer ?? pointer;
  const delta = pointer && previous ? { x: pointer.x - previous.x, y: pointer.y - previous.y } : null;
  if (pointer) session.lastPointer = pointer;
  if (!delta || (delta.x === 0 && delta.y === 0)) {
    // Konva has moved the dragged nodes by itself; the lead goes back to where this logic put it.
    nodes.place(lead.id, session.lastApplied);
    nodes.settle();
    return null;
  }

  session.unsnapped = { x: session.unsnapped.x + delta.x, y: session.unsnapped.y + delta.y };
  const result = snapAgainst(session.targets, lead, session.unsnapped.x, session.unsnapped.y, session.memory);
  session.memory = result.memory;
  const centre = { x: result.snap.x ?? session.unsnapped.x, y: result.snap.y ?? session.unsnapped.y };
  nodes.place(lead.id, centre);
  session.lastApplied = centre;

  nodes.carry(session.carried, { x: centre.x - lead.x, y: centre.y - lead.y });
  for (const record of session.held) nodes.place(record.id, { x: record.x, y: record.y });
  nodes.settle();
  return result.guides;
}

/**
 * Ends the gesture: the positions to write (one change per moving shape
 * whose node exists and moved), or null when no gesture was running or it
 * moved no shape. A dragged node that is not selected goes back to its record.
 */
export function endDrag(session: DragSession, doc: DragDocument, nodes: DragNodes, targetId: string | null): ShapeChange[] | null {
  const mode = session.mode;
  Object.assign(session, idleDragSession());
  if (targetId !== null && !isSelected(doc, targetId)) {
    const record = recordOf(doc, targetId);
    if (record) nodes.place(targetId, { x: record.x, y: record.y });
    nodes.settle();
  }
  if (mode !== "shapes") return null;
  const changes: ShapeChange[] = [];
  for (const id of movingIds(doc)) {
    const position = nodes.position(id);
    const record = recordOf(doc, id);
    // A shape that ended where it started is not written: it would be an empty undo step.
    if (!position || !record || (position.x === record.x && position.y === record.y)) continue;
    changes.push({ id, props: { x: position.x, y: position.y } });
  }
  return changes.length > 0 ? changes : null;
}
