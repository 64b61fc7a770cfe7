// Calls back on events anywhere in the document whose target lies outside an element, while active.
import { useEffect, type RefObject } from "react";

export function usePressOutside(element: RefObject<HTMLElement | null>, active: boolean, events: readonly string[], onOutside: () => void) {
  useEffect(() => {
    if (!active) return;
    const listener = (event: Event) => {
      if (element.current && event.target instanceof Node && element.current.contains(event.target)) return;
      onOutside();
    };
    for (const type of events) document.addEventListener(type, listener);
    return () => {
      for (const type of events) document.removeEventListener(type, listener);
    };
  }, [element, active, events, onOutside]);
}
