// A modal holds the keyboard's focus while it is open: the focus moves into
// it (its first field, else its first control), Tab and Shift+Tab go round
// its controls, the page outside it is inert (no focus, no click), and when
// it closes the focus goes back to the control that had it before. Modals
// stack: only the topmost one holds, and one below that closes first hands
// its opener to the ones opened from it.
import { useEffect, useRef, type RefObject } from "react";

const FOCUSABLE = [
  "a[href]",
  "button:not([disabled])",
  "input:not([disabled]):not([type=hidden])",
  "select:not([disabled])",
  "textarea:not([disabled])",
  "[tabindex]",
  "[contenteditable=true]",
].join(",");

const FIELD = "input:not([type=button]):not([type=submit]):not([type=reset]):not([type=checkbox]):not([type=radio]),select,textarea";

/** Marks a control that focus does not go to first when the modal opens (its close cross). */
export const LAST_FOR_FIRST_FOCUS = "data-focus-last";

const laidOut = (element: HTMLElement) => element.getClientRects().length > 0;

/** Whether Tab stops at the radio button: the checked one of its group, else the group's first. */
function isRadioStop(input: HTMLInputElement, all: readonly HTMLElement[]): boolean {
  if (!input.name) return true;
  const group = all.filter((element): element is HTMLInputElement =>
    element instanceof HTMLInputElement && element.type === "radio" && element.name === input.name);
  const checked = group.find((radio) => radio.checked);
  return checked ? checked === input : group[0] === input;
}

/** The controls inside `container` that Tab stops at, in document order. */
export function focusableIn(container: HTMLElement, isShown: (element: HTMLElement) => boolean = laidOut): HTMLElement[] {
  const all = Array.from(container.querySelectorAll<HTMLElement>(FOCUSABLE)).filter(
    (element) => element.tabIndex >= 0 && !element.closest("[inert]") && isShown(element),
  );
  return all.filter((element) => !(element instanceof HTMLInputElement && element.type === "radio") || isRadioStop(element, all));
}

/** Where the focus goes when the modal opens: its first field, else its first control; null when it has none. */
export function firstFocus(container: HTMLElement, isShown?: (element: HTMLElement) => boolean): HTMLElement | null {
  const stops = focusableIn(container, isShown);
  const ordered = [...stops.filter((e) => !e.hasAttribute(LAST_FOR_FIRST_FOCUS)), ...stops.filter((e) => e.hasAttribute(LAST_FOR_FIRST_FOCUS))];
  return ordered.find((element) => element.matches(FIELD)) ?? ordered[0] ?? null;
}

/** The stop Tab (or Shift+Tab) goes to among `count` stops from stop `index` (-1: from none), going round. */
export function tabStep(count: number, index: number, backwards: boolean): number {
  if (count === 0) return -1;
  if (index < 0) return backwards ? count - 1 : 0;
  return (index + (backwards ? count - 1 : 1)) % count;
}

export interface HoldOptions {
  /** False: the modal places the focus itself when it opens. */
  focusOnOpen?: boolean;
  /** False: the modal moves the focus on Tab itself. */
  cycleTab?: boolean;
}

interface Hold {
  container: HTMLElement;
  opener: HTMLElement | null;
  cycleTab: boolean;
}

const holds: Hold[] = [];
/** The elements made inert for the topmost hold (none that were inert before). */
let madeInert: Element[] = [];
let listening = false;
/** The element the focus last left: the opener when a modal's part took the focus before the hold began. */
let lastLeft: EventTarget | null = null;
if (typeof document !== "undefined") document.addEventListener("focusout", (event) => (lastLeft = event.target), true);

function makeOthersInert(container: HTMLElement | undefined) {
  for (const element of madeInert) element.removeAttribute("inert");
  madeInert = [];
  for (let node: Element | null = container ?? null; node && node.parentElement && node !== document.body; node = node.parentElement) {
    for (const sibling of Array.from(node.parentElement.children)) {
      if (sibling === node || sibling.hasAttribute("inert") || sibling.tagName === "SCRIPT" || sibling.tagName === "STYLE") continue;
      sibling.setAttribute("inert", "");
      madeInert.push(sibling);
    }
  }
}

function onTab(event: KeyboardEvent) {
  const top = holds[holds.length - 1];
  if (event.key !== "Tab" || !top?.cycleTab || event.ctrlKey || event.altKey || event.metaKey) return;
  event.preventDefault();
  const stops = focusableIn(top.container);
  const next = stops[tabStep(stops.length, stops.indexOf(document.activeElement as HTMLElement), event.shiftKey)];
  next?.focus();
}

function focusable(element: HTMLElement | null): element is HTMLElement {
  return element !== null && element.isConnected && !element.closest("[inert]");
}

/** Holds the focus in `container` until the function returned is called. */
export function holdFocus(container: HTMLElement, { focusOnOpen = true, cycleTab = true }: HoldOptions = {}): () => void {
  if (!listening) {
    document.addEventListener("keydown", onTab, true);
    listening = true;
  }
  const active = container.contains(document.activeElement) ? lastLeft : document.activeElement;
  const opener = active instanceof HTMLElement && active !== document.body && !container.contains(active) ? active : null;
  const hold: Hold = { container, opener, cycleTab };
  holds.push(hold);
  makeOthersInert(container);
  if (focusOnOpen && !container.contains(document.activeElement)) firstFocus(container)?.focus();
  return () => {
    const index = holds.indexOf(hold);
    if (index < 0) return;
    const wasTop = index === holds.length - 1;
    holds.splice(index, 1);
    // A modal opened from this one goes back, when it closes, to where this one would have.
    for (const above of holds.slice(index)) {
      if (!above.opener || container.contains(above.opener)) above.opener = hold.opener;
    }
    makeOthersInert(holds[holds.length - 1]?.container);
    if (!wasTop) return;
    const back = focusable(hold.opener) ? hold.opener : null;
    if (back) back.focus({ preventScroll: true });
    else if (container.contains(document.activeElement)) (document.activeElement as HTMLElement).blur();
  };
}

/** Holds the focus in the element of `ref` while `open` is true. */
export function useFocusHold(open: boolean, ref: RefObject<HTMLElement | null>, options?: HoldOptions): void {
  const latest = useRef(options);
  latest.current = options;
  useEffect(() => {
    const container = ref.current;
    if (!open || !container) return;
    return holdFocus(container, latest.current);
  }, [open, ref]);
}
