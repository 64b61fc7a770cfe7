// Which rows of the layers list are drawn: those the panel's scrolled view
// shows and a few beyond, so a design of thousands of shapes lists them all
// at the cost of a screenful.
import { useLayoutEffect, useState, type RefObject } from "react";
import { shownRows, type ShownRows } from "./layerRows";

/** Space between two rows of the list, in px. */
export const ROW_GAP = 4;
/** A row's pitch before one is measured. */
const PITCH_GUESS = 48;

// The nearest ancestor that scrolls vertically: the panel's body.
function scrollingParent(element: HTMLElement): HTMLElement | null {
  for (let node = element.parentElement; node; node = node.parentElement) {
    const { overflowY } = getComputedStyle(node);
    if (overflowY === "auto" || overflowY === "scroll") return node;
  }
  return null;
}

/** The rows to draw of a list of `count` rows held by `list`, and the distance from one row to the next. */
export function useShownRows(list: RefObject<HTMLElement | null>, count: number): ShownRows & { pitch: number } {
  const [view, setView] = useState(() => ({ ...shownRows(0, 0, 0, 0, count), pitch: PITCH_GUESS }));

  useLayoutEffect(() => {
    const element = list.current;
    const scroller = element && scrollingParent(element);
    if (!element || !scroller) return;
    const measure = () => {
      const row = element.firstElementChild as HTMLElement | null;
      const pitch = row && row.offsetHeight > 0 ? row.offsetHeight + ROW_GAP : PITCH_GUESS;
      const listTop = element.getBoundingClientRect().top - scroller.getBoundingClientRect().top + scroller.scrollTop;
      const next = { ...shownRows(scroller.scrollTop, scroller.clientHeight, listTop, pitch, count), pitch };
      setView((last) => (last.first === next.first && last.last === next.last && last.pitch === next.pitch ? last : next));
    };
    measure();
    scroller.addEventListener("scroll", measure, { passive: true });
    const resized = new ResizeObserver(measure);
    resized.observe(scroller);
    return () => {
      scroller.removeEventListener("scroll", measure);
      resized.disconnect();
    };
  }, [list, count]);

  return view;
}
