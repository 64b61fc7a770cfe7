// The page's message boxes: an error box, a warning box, a success toast
// and a yes/no question. Titles and bodies come translated from the callers; the button
// texts are fixed. Only one box is on screen at a time: a new one replaces it.
//
// The library reads a text title as markup, and titles carry label and file
// names from outside the page: every title goes over as an element holding
// the text as a text node, every body as the library's plain `text`.
import Swal, { type SweetAlertResult } from "sweetalert2";
import withReactContent from "sweetalert2-react-content";
import "sweetalert2/dist/sweetalert2.css";
import { holdFocus } from "./focusHold";

// The library asks the window for a new "(prefers-color-scheme: dark)" list
// on every box with an icon and adds its one change listener to that list,
// never taking it off: each list then lives as long as the page, two more with
// every save and open. Handed the same list for that query each time, the
// library adds its listener once.
const COLOR_SCHEME_QUERY = "(prefers-color-scheme: dark)";
let colorSchemeShared = false;
function shareColorSchemeList() {
  if (colorSchemeShared || typeof window.matchMedia !== "function") return;
  colorSchemeShared = true;
  const matchMedia = window.matchMedia.bind(window);
  let shared: MediaQueryList | undefined;
  window.matchMedia = (query) => (query === COLOR_SCHEME_QUERY ? (shared ??= matchMedia(query)) : matchMedia(query));
}

// The library places the focus in a box and moves it on Tab itself; the
// hold keeps the page behind the box inert and any dialog under it still.
// A box that replaces another one ends the other's hold.
const reactBoxes = withReactContent(Swal);
const releases = new Map<HTMLElement, () => void>();
function endHold(popup: HTMLElement) {
  releases.get(popup)?.();
  releases.delete(popup);
}
const boxes = reactBoxes.mixin({
  willOpen: (popup) => {
    for (const shown of [...releases.keys()]) endHold(shown);
    releases.set(popup, holdFocus(popup.parentElement ?? popup, { focusOnOpen: false, cycleTab: false }));
  },
  willClose: endHold,
  didDestroy: () => {
    for (const shown of [...releases.keys()]) if (!shown.isConnected) endHold(shown);
  },
});

/** An element that shows `text` as characters, whatever markup it holds. */
function textTitle(text: string): HTMLElement {
  const element = document.createElement("span");
  element.textContent = text;
  return element;
}

/**
 * An error box. The message is shown as plain text: error texts and file
 * names come from outside the page and must not be read as markup.
 */
export function showError(title: string, message: string): Promise<SweetAlertResult> {
  shareColorSchemeList();
  return boxes.fire({
    icon: "error",
    title: textTitle(title),
    text: message,
    confirmButtonText: "OK",
    confirmButtonColor: "#3085d6",
  });
}

/** A warning box: what happened is done, but not as the user expects; the message is plain text. */
export function showWarning(title: string, message: string): Promise<SweetAlertResult> {
  shareColorSchemeList();
  return boxes.fire({
    icon: "warning",
    title: textTitle(title),
    text: message,
    confirmButtonText: "OK",
    confirmButtonColor: "#3085d6",
  });
}

const successToast = reactBoxes.mixin({
  toast: true,
  position: "top",
  showConfirmButton: false,
  timer: 2000,
  timerProgressBar: false,
  // The toast waits while the pointer rests on it.
  didOpen: (toast) => {
    toast.addEventListener("mouseenter", () => Swal.stopTimer());
    toast.addEventListener("mouseleave", () => Swal.resumeTimer());
  },
});

/** A toast at the top that closes itself after 2 s. */
export function showSuccessToast(title: string): Promise<SweetAlertResult> {
  shareColorSchemeList();
  return successToast.fire({ icon: "success", title: textTitle(title) });
}

/** A question with Confirm and Cancel; `isConfirmed` of the result tells which. */
export function confirmQuestion(title: string, text: string): Promise<SweetAlertResult> {
  shareColorSchemeList();
  return boxes.fire({
    icon: "question",
    title: textTitle(title),
    text,
    showCancelButton: true,
    confirmButtonText: "Confirm",
    cancelButtonText: "Cancel",
    confirmButtonColor: "#d33",
    cancelButtonColor: "#3085d6",
  });
}
