// The round button beside the selection that opens the context menu at the
// pointer.
import { EllipsisVertical } from "lucide-react";
import { useRef } from "react";
import { useDesignStore } from "../../editor/store/designStore";
import { uiStore, useUiStore } from "../../editor/store/uiStore";
import { usePressOutside } from "./usePressOutside";

const PRESS = ["mousedown"];
const hideButton = () => uiStore.getState().hideContextButton();

export function ContextButton() {
  const visible = useUiStore((state) => state.isContextButtonVisible);
  const position = useUiStore((state) => state.contextButtonPosition);
  const hasSelection = useDesignStore((state) => state.selectedShapes.length > 0);
  // The handles place the button again on every redraw, also right after it opened the menu: the open menu
  // takes its place.
  const menuOpen = useUiStore((state) => state.isContextMenuVisible);
  const button = useRef<HTMLButtonElement>(null);
  const shown = visible && hasSelection && !menuOpen;

  // A press elsewhere hides the button.
  usePressOutside(button, shown, PRESS, hideButton);

  if (!shown) return null;
  return (
    <button
      ref={button}
      type="button"
      aria-label="Context menu"
      className="context-menu-button absolute z-10 flex h-8 w-8 items-center justify-center rounded-full border border-[#0096ff] bg-white shadow hover:bg-gray-100"
      style={{ left: `${position.x}px`, top: `${position.y}px` }}
      onClick={(event) => {
        event.stopPropagation();
        uiStore.getState().openContextMenu({ x: event.clientX, y: event.clientY });
        uiStore.getState().hideContextButton();
      }}
    >
      <EllipsisVertical size={16} color="#0096ff" />
    </button>
  );
}
