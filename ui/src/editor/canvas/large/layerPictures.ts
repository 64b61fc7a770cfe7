// What the canvas holds of a large design's drawing: one object per layer
// drawn from pictures, made when the layer starts drawing so (see
// shapePictures) and dropped when it stops. The slices' pictures, the
// drawing at rest with its waiters and the hit graph's assembly all keep
// their state in it; a function given a layer finds it here.
import type Konva from "konva";
import type { HitCanvas, SceneCanvas } from "../../shapes/konvaInternals";
import type { Shift } from "./slicePlan";

export type Matrix = number[];

export interface Slice {
  nodes: Konva.Node[];
  picture: SceneCanvas | null;
  /** The layer's transform the picture was drawn at. */
  view: Matrix | null;
  /** A node of the slice changed, beyond moving, since the picture was drawn. */
  changed: boolean;
  /** The slice's hit graph (what a pointer is matched against), and the view it was drawn at while it holds. */
  hit: HitCanvas | null;
  hitView: Matrix | null;
  /** Counts the changes and moves of the slice's nodes, for a picture drawn over several tasks. */
  generation: number;
}

// A slice's picture drawn anew over several tasks, or two neighbouring slices' joined: the old pictures show
// until it is done, and it is dropped when a node of them changed or moved meanwhile.
export interface Repaint {
  parts: Slice[];
  nodes: Konva.Node[];
  canvas: SceneCanvas;
  next: number;
  view: Matrix;
  generations: number[];
}

/** Nodes the screen shows `x`, `y` from where they stand; `place` puts them there and ends the carrying. */
export interface Carried {
  nodes: ReadonlySet<Konva.Node>;
  x: number;
  y: number;
  place: () => void;
}

export interface Pictures {
  layer: Konva.Layer;
  /** Whether the layer still draws from these pictures. */
  live: boolean;
  slices: Slice[];
  sliceOf: Map<Konva.Node, Slice>;
  /** How far each node moved since its slice's picture was drawn, in label px. */
  shifts: Map<Konva.Node, Shift>;
  /** Nodes shown moved by one offset while their places wait (see carriedNodes), or null. */
  carried: Carried | null;
  spare: SceneCanvas[];
  restTimer: ReturnType<typeof setTimeout> | null;
  repaint: Repaint | null;
  /** Whether the screen shows a slice moved, mapped or as it was before a change. */
  inexact: boolean;
  /** Whether a picture drawn anew at rest waits for the next draw to be shown. */
  unshown: boolean;
  /** Counts the changes and moves of nodes heard, and what it and the view were at the last draw. */
  motions: number;
  drawnMotions: number;
  drawnView: Matrix | null;
  /** Counts the moves alone (nodes shifted or carried), and what it was at the last draw. */
  moves: number;
  drawnMoves: number;
  /** Counts the changes of nodes heard, for the hit graph to tell whether anything changed since it was drawn. */
  changes: number;
  /**
   * Work under way elsewhere that changes what the canvas shows (React taking over records whose nodes were
   * placed already): the canvas counts as drawn only once it is done.
   */
  holds: number;
  /** What else the canvas must hold before it counts as drawn (every record's node in place, the hit graph current). */
  readyChecks: (() => boolean)[];
  settledWaiters: (() => void)[];
  /** Work put off until the pictures are at rest, and until the motion has rested (see whenMotionRests). */
  restWaiters: (() => void)[];
  motionWaiters: (() => void)[];
  /** Whether the pictures shown moved are being drawn anew, the motion having rested. */
  resting: boolean;
  /** Whether the next draw that shows slices moved starts drawing them anew at once (see drawAnewWithoutRest). */
  noSequel: boolean;
  /** Whether an open's change is being drawn anew: its tasks are longer, and the hit graph follows the pictures. */
  opening: boolean;
  /** Holds on the painting of shapes just mounted (see holdNewPictures): their slices wait unpainted meanwhile. */
  newHeld: number;
}

// The layers drawn from pictures now, each with its pictures (one on the page: the canvas's).
const drawn = new Map<Konva.Layer, Pictures>();

/** A layer starts drawing from pictures: its pictures, empty. */
export function startPictures(layer: Konva.Layer): Pictures {
  const pictures: Pictures = {
    layer,
    live: true,
    slices: [],
    sliceOf: new Map(),
    shifts: new Map(),
    carried: null,
    spare: [],
    restTimer: null,
    repaint: null,
    inexact: false,
    unshown: false,
    motions: 0,
    drawnMotions: 0,
    drawnView: null,
    moves: 0,
    drawnMoves: 0,
    changes: 0,
    holds: 0,
    readyChecks: [],
    settledWaiters: [],
    restWaiters: [],
    motionWaiters: [],
    resting: false,
    noSequel: false,
    opening: false,
    newHeld: 0,
  };
  drawn.set(layer, pictures);
  return pictures;
}

/** The layer no longer draws from these pictures. */
export function endPictures(pictures: Pictures): void {
  pictures.live = false;
  if (drawn.get(pictures.layer) === pictures) drawn.delete(pictures.layer);
}

/** The pictures the layer draws from, if it does. */
export function picturesOf(layer: Konva.Layer | null | undefined): Pictures | undefined {
  return layer ? drawn.get(layer) : undefined;
}

/** Every layer's pictures. */
export function allPictures(): Pictures[] {
  return [...drawn.values()];
}
