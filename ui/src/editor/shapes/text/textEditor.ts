// The in-place text editor: a text area laid exactly over the shape, in its
// font at the current zoom. Typing writes the text back at once without an
// undo step; finishing writes it once more as one undo step.
import Konva from "konva";
import { cutToTextLimit, TEXT_LENGTH_LIMIT } from "../../model/fieldRule";
import { shapeText } from "../../model/shapeText";
import type { DrawnShape } from "../shapeNode";
import { measureTextBox, type Size } from "./textBox";

/** The caller's write-back: the text, the box for it when known, and whether the write is a live step. */
export type TextEditorChange = (text: string, size: Size | undefined, transient: boolean) => void;

const EDITOR_WHEEL_EVENT = "wheel.textEditor";

/** The event the editor sends on the window when a paste was cut to the text limit; the page says so. */
export const TEXT_CUT_EVENT = "vorpin:text-cut";

/**
 * Pastes the clipboard's text into the area, cut so that the area holds at
 * most TEXT_LENGTH_LIMIT characters; true when it had to cut. A paste that
 * fits is left to the area.
 */
export function pasteWithinLimit(area: HTMLTextAreaElement, pasted: string): boolean {
  const { selectionStart, selectionEnd, value } = area;
  const room = TEXT_LENGTH_LIMIT - (value.length - (selectionEnd - selectionStart));
  if (pasted.length <= room) return false;
  const kept = cutToTextLimit(pasted, Math.max(0, room));
  area.setRangeText(kept, selectionStart, selectionEnd, "end");
  return true;
}

/** The styles of the area over the shape's box, at zoom z with the stage at (sx, sy) in a container at `container`. */
export function textEditorStyles(shape: DrawnShape, container: { left: number; top: number }, z: number, sx: number, sy: number) {
  const wraps = (shape.wrap ?? "none") !== "none";
  const decoration = (shape.underline ? "underline " : "") + (shape.strikethrough ? "line-through " : "");
  return {
    position: "absolute",
    left: `${container.left + (shape.x - shape.width / 2) * z + sx}px`,
    top: `${container.top + (shape.y - shape.height / 2) * z + sy - 2}px`,
    width: wraps ? `${shape.width * z}px` : "max-content",
    minWidth: wraps ? "" : `${shape.width * z}px`,
    minHeight: `${shape.height * z}px`,
    margin: "0",
    padding: "0",
    border: "none",
    outline: "none",
    resize: "none",
    color: shape.fill,
    fontFamily: shape.fontFamily,
    fontSize: `${(shape.fontSize ?? 12) * z}px`,
    letterSpacing: `${(shape.letterSpacing ?? 0) * z}px`,
    lineHeight: String(shape.lineHeight),
    transformOrigin: "center center",
    transform: `rotate(${shape.rotation}deg)`,
    boxSizing: "content-box",
    overflow: "hidden",
    whiteSpace: wraps ? "pre-wrap" : "pre",
    wordBreak: shape.wrap === "char" ? "break-all" : wraps ? "normal" : "",
    fontWeight: shape.bold ? "bold" : "",
    fontStyle: shape.italic ? "italic" : "",
    textDecoration: decoration,
  } as const;
}

/**
 * Opens the editor over a node (a Konva Text, or the TextPath of a path text).
 * Escape and the loss of focus finish it keeping the text, as does a wheel
 * event on the stage; Enter adds a line only when multiline.
 */
export function openTextEditor(node: Konva.Node | null | undefined, shape: DrawnShape, onChange: TextEditorChange, multiline = true): void {
  const stage = node?.getStage();
  if (!node || !stage) return;
  node.hide();

  const container = stage.container().getBoundingClientRect();
  const z = stage.scaleX();
  const formerText = shapeText(shape);
  const corner = { x: shape.x - shape.width / 2, y: shape.y - shape.height / 2 };

  const area = document.createElement("textarea");
  document.body.appendChild(area);
  area.value = formerText;
  Object.assign(area.style, textEditorStyles(shape, container, z, stage.x(), stage.y()));
  area.style.setProperty("background-color", "transparent", "important");
  area.wrap = (shape.wrap ?? "none") === "none" ? "off" : "soft";
  area.focus();
  area.select();

  const follow = () => {
    try {
      if (area.scrollHeight > shape.height * z) {
        area.style.height = "5px";
        area.style.height = `${area.scrollHeight + 10}px`;
      }
      const size = measureTextBox(shape, area.value);
      onChange(area.value, size, true);
      if (node instanceof Konva.Text) {
        node.setAttrs({
          width: size.width,
          height: size.height,
          offsetX: size.width / 2,
          offsetY: size.height / 2,
          x: corner.x + size.width / 2,
          y: corner.y + size.height / 2,
        });
        stage.findOne<Konva.Transformer>("Transformer")?.forceUpdate();
      }
    } catch {
      // Measuring while typing may fail on odd fonts; the next key tries again.
    }
  };

  let finished = false;
  const finish = () => {
    if (finished) return;
    finished = true;
    const text = area.value;
    if (text !== formerText) {
      let size: Size | undefined;
      try {
        size = measureTextBox(shape, text);
      } catch {
        size = undefined;
      }
      // Back to the state before editing without a step, then one recorded step to the new text.
      onChange(formerText, { width: shape.width, height: shape.height }, true);
      onChange(text, size, false);
    }
    area.removeEventListener("blur", finish);
    area.remove();
    stage.off(EDITOR_WHEEL_EVENT);
    node.show();
    node.getLayer()?.batchDraw();
  };

  // Typing stops at the limit; a paste past it is cut there, and the page says so.
  area.maxLength = TEXT_LENGTH_LIMIT;
  area.addEventListener("paste", (event) => {
    if (!pasteWithinLimit(area, event.clipboardData?.getData("text/plain") ?? "")) return;
    event.preventDefault();
    follow();
    window.dispatchEvent(new CustomEvent(TEXT_CUT_EVENT));
  });
  area.addEventListener("input", follow);
  area.addEventListener("keydown", (event) => {
    if (event.key === "Escape") {
      event.preventDefault();
      finish();
    } else if (event.key === "Enter" && !multiline) {
      event.preventDefault();
    }
  });
  area.addEventListener("blur", finish);
  stage.on(EDITOR_WHEEL_EVENT, finish);
  follow();
}
