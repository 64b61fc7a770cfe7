// Keys belong to the topmost open thing. Each open list, menu or dialog is a
// layer over the editor: the topmost one takes the key, Escape closes that
// one alone, and the editor's shortcuts get a key only while no layer is
// open. A key that a control has already handled (its default prevented, or
// stopped before it reached the document) is left alone.
import { useEffect, useRef } from "react";

export interface KeyLayer {
  /** Closes the layer on Escape; a layer without it ignores Escape (it still holds the key). */
  onEscape?: () => void;
  /** The other keys while the layer is the topmost one, unless they go to a text field. */
  onKey?: (event: KeyboardEvent) => void;
}

const layers: KeyLayer[] = [];
let listening = false;

/** True while the key goes to a text field or an editable element. */
export function isTextEntry(target: EventTarget | null): boolean {
  if (!target || typeof (target as Element).tagName !== "string") return false;
  const element = target as HTMLElement;
  return element.tagName === "INPUT" || element.tagName === "TEXTAREA" || element.isContentEditable === true;
}

/** Whether a list, menu or dialog is open: the editor's shortcuts then keep still. */
export function isKeyLayerOpen(): boolean {
  return layers.length > 0;
}

/** Hands a key press to the topmost layer. */
export function routeLayerKey(event: KeyboardEvent): void {
  const top = layers[layers.length - 1];
  if (!top || event.defaultPrevented) return;
  if (event.key === "Escape") {
    // Used up here, also by a layer that ignores it: nothing below acts on it.
    event.preventDefault();
    top.onEscape?.();
    return;
  }
  if (!isTextEntry(event.target)) top.onKey?.(event);
}

/** Puts a layer on top of the open ones; the function returned takes it away again. */
export function openKeyLayer(layer: KeyLayer): () => void {
  if (!listening && typeof document !== "undefined") {
    document.addEventListener("keydown", routeLayerKey);
    listening = true;
  }
  layers.push(layer);
  return () => {
    const index = layers.lastIndexOf(layer);
    if (index >= 0) layers.splice(index, 1);
  };
}

/** Holds a layer while `open` is true; it always calls the handlers of the latest render. */
export function useKeyLayer(open: boolean, layer: KeyLayer): void {
  const latest = useRef(layer);
  latest.current = layer;
  useEffect(() => {
    if (!open) return;
    return openKeyLayer({
      onEscape: () => latest.current.onEscape?.(),
      onKey: (event) => latest.current.onKey?.(event),
    });
  }, [open]);
}
