// The members of Konva beyond its public interface that the canvas and the
// shapes reach for speed with large designs: node caches, the stacking of
// children, the Transformer's frame, the lazy hit graph, raw canvases, a
// text's layout and the changes of nodes. Every such use goes through this
// module, which is written against one Konva release (pinned exactly in
// package.json) and refuses to start on another: a release may rename or
// rework any of these members, and stacking order and handles would then
// break quietly.
import Konva from "konva";
import { HitCanvas, SceneCanvas } from "konva/lib/Canvas";
import { Konva as KonvaGlobal } from "konva/lib/Global";

/** The Konva release these uses were written and checked against. */
export const KONVA_RELEASE = "9.3.22";

/** Throws when the Konva in use is not the release this module was written against. */
export function checkKonvaRelease(version: string = KonvaGlobal.version): void {
  if (version !== KONVA_RELEASE) {
    throw new Error(
      `Konva ${version} is in use, but the canvas reaches members of Konva ${KONVA_RELEASE} beyond its public interface; check each use in konvaInternals.ts before moving to another release.`,
    );
  }
}

checkKonvaRelease();

type Canvas = ReturnType<Konva.Layer["getCanvas"]>;
type Context = ReturnType<Konva.Layer["getContext"]>;

// Nodes and their caches.

/** Empties one of a node's caches (its transform, its absolute transform, ...). */
export function clearNodeCache(node: Konva.Node, key: string): void {
  node._clearCache(key);
}

/** A node's cached entry under a key, or undefined when none is kept. */
export function nodeCacheEntry(node: Konva.Node, key: string): unknown {
  return node._cache.get(key);
}

/** The number Konva gives each node, unique in the page. */
export function nodeNumber(node: Konva.Node): number {
  return node._id;
}

/** Asks for a draw of the layer that holds the node. */
export function requestDraw(node: Konva.Node): void {
  node._requestDraw();
}

/**
 * Replaces, for every node of the page, how a node moves in its parent's
 * stacking order and how it leaves its parent. `setZIndex` receives Konva's
 * own move; `remove` takes the node out of its parent only (the node's
 * caches are already cleared when it runs).
 */
export function replaceStacking(stacking: {
  setZIndex: (konvas: Konva.Node["setZIndex"]) => Konva.Node["setZIndex"];
  remove: (node: Konva.Node) => void;
}): void {
  const node = Konva.Node.prototype;
  node.setZIndex = stacking.setZIndex(node.setZIndex);
  node._remove = function (this: Konva.Node) {
    this._clearCaches();
    stacking.remove(this);
  };
}

// The Transformer's frame.

/** The frame around all attached nodes as Konva computes it: absolute px and the frame's turn. */
export interface FrameRect {
  x: number;
  y: number;
  width: number;
  height: number;
  rotation: number;
}

/** Clears the caches of the transformer's frame, so that its next read computes it again. */
export function resetFrameCache(transformer: Konva.Transformer): void {
  transformer._resetTransformCache();
}

/** Replaces the clearing of the frame's caches; `konvas` is Konva's own. Returns what restores it. */
export function replaceFrameCacheReset(transformer: Konva.Transformer, make: (konvas: () => void) => () => void): () => void {
  const own = transformer._resetTransformCache;
  transformer._resetTransformCache = make(() => own.call(transformer));
  return () => {
    transformer._resetTransformCache = own;
  };
}

/** Replaces the computing of the frame from the attached nodes; `konvas` is Konva's own. Returns what restores it. */
export function replaceFrameRect(transformer: Konva.Transformer, make: (konvas: () => FrameRect) => () => FrameRect): () => void {
  const own = transformer.__getNodeRect;
  transformer.__getNodeRect = make(() => own.call(transformer));
  return () => {
    transformer.__getNodeRect = own;
  };
}

/** Sets the nodes the transformer frames, without Konva's listeners on each of them. */
export function setFramedNodes(transformer: Konva.Transformer, nodes: Konva.Node[]): void {
  transformer._nodes = nodes;
}

/** Whether the transformer's handles are being dragged. */
export function isTransforming(transformer: Konva.Transformer): boolean {
  return transformer._transforming;
}

// Layers, drags and raw canvases.

/** Whether the layer has a draw asked for and not yet done. */
export function isWaitingForDraw(layer: Konva.Layer): boolean {
  return Boolean(layer._waitingForDraw);
}

/** The nodes Konva is dragging, or has stopped dragging and not yet told the end of, with their state. */
export function dragsInProgress(): Iterable<{ node: Konva.Node; dragStatus: "ready" | "dragging" | "stopped" }> {
  return Konva.DD._dragElements.values();
}

// Konva's own canvases (a layer's scene and hit graph are drawn onto such), which its public interface does
// not name: pictures drawn as the layer would draw them are drawn onto these.
export { HitCanvas, SceneCanvas };

/** The HTML canvas a Konva canvas draws into. */
export function canvasElement(canvas: Canvas): HTMLCanvasElement {
  return canvas._canvas;
}

/** The browser's 2D context beneath a Konva drawing context. */
export function nativeContext(context: Context): CanvasRenderingContext2D {
  return context._context;
}

// Texts.

/** Lays a Konva Text's lines out again from its attributes (after a font has loaded). */
export function layOutTextAgain(node: Konva.Text): void {
  node._setTextData();
}

// Changes of nodes.

/** What hears the changes of every node of the page. */
export interface NodeChangeWatch {
  /** An attribute set through the node's setters changed from `before` to the node's current value. */
  attrChanged: (node: Konva.Node, key: string, before: unknown) => void;
  /** The node asked for a draw of its layer without an attribute change (a child added, a picture loaded, ...). */
  drawRequested: (node: Konva.Node) => void;
}

const ATTRIBUTE_WRITES = Symbol("attributeWrites");
type CountedNode = Konva.Node & { [ATTRIBUTE_WRITES]?: number };
const watches = new Set<NodeChangeWatch>();
let settersWrapped = false;

// Konva's setters all go through one member, and every other change asks for a draw through another: both
// are wrapped once, for good, to count each node's attribute writes and tell the watches.
function wrapSetters() {
  if (settersWrapped) return;
  settersWrapped = true;
  const node = Konva.Node.prototype;
  const setAttr = node._setAttr;
  const requestDraw = node._requestDraw;
  let settingAttr = false;
  node._setAttr = function (this: CountedNode, key: string, value: unknown) {
    this[ATTRIBUTE_WRITES] = (this[ATTRIBUTE_WRITES] ?? 0) + 1;
    const before = this.attrs[key];
    // Konva's own test for a value that changes nothing: a plain object may have changed inside.
    if (before === value && !(value !== null && typeof value === "object" && value.constructor === Object)) return;
    const outer = settingAttr;
    settingAttr = true;
    try {
      setAttr.call(this, key, value);
    } finally {
      settingAttr = outer;
    }
    for (const watch of watches) watch.attrChanged(this, key, before);
  };
  node._requestDraw = function (this: Konva.Node) {
    if (!settingAttr) for (const watch of watches) watch.drawRequested(this);
    requestDraw.call(this);
  };
}

/** Makes every node of the page tell `watch` of its changes; returns what stops it. */
export function watchNodeChanges(watch: NodeChangeWatch): () => void {
  wrapSetters();
  watches.add(watch);
  return () => {
    watches.delete(watch);
  };
}

/**
 * How many times the node's attributes were written through Konva's
 * setters since the counting began (at the first call, for every node of the
 * page): while the count stays, so do the attributes, bar the place the
 * canvas writes directly during a drag.
 */
export function attributeWrites(node: Konva.Node): number {
  wrapSetters();
  return (node as CountedNode)[ATTRIBUTE_WRITES] ?? 0;
}
