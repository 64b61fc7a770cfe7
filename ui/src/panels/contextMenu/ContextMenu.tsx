// The menu of shape commands at the pointer, or of the background when
// nothing is selected, placed inside the window. It only reports the chosen
// command.
import {
  ArrowDownToDot,
  ArrowDownToLine,
  ArrowUpFromDot,
  ArrowUpToLine,
  Copy,
  Lock,
  LockOpen,
  SquareCheckBig,
  Trash2,
  type LucideIcon,
} from "lucide-react";
import { useLayoutEffect, useRef, useState } from "react";
import { useDesignStore } from "../../editor/store/designStore";
import { uiStore, useUiStore } from "../../editor/store/uiStore";
import type { ContextMenuAction } from "../../editor/store/layerOrder";
import { useI18n, type TranslationKey } from "../../i18n";
import { useKeyLayer } from "../primitives/keyLayers";
import { contextMenuContent, type ContextEntry } from "./contextEntries";
import { menuPlace, type Extent } from "./menuPlace";
import { usePressOutside } from "./usePressOutside";

const ICONS: Record<string, LucideIcon> = {
  "context.duplicate": Copy,
  "context.delete": Trash2,
  "context.lock": Lock,
  "context.unlock": LockOpen,
  "context.move_forward": ArrowUpFromDot,
  "context.move_backward": ArrowDownToDot,
  "context.move_to_front": ArrowUpToLine,
  "context.move_to_back": ArrowDownToLine,
  "context.select_all": SquareCheckBig,
};

const CLOSING_EVENTS = ["mousedown", "wheel"];
const closeMenu = () => uiStore.getState().closeContextMenu();

export function ContextMenu({ offsetX, offsetY, onAction }: { offsetX: number; offsetY: number; onAction: (action: ContextMenuAction) => void }) {
  const { t } = useI18n();
  const visible = useUiStore((state) => state.isContextMenuVisible);
  const position = useUiStore((state) => state.contextMenuPosition);
  const shapes = useDesignStore((state) => state.shapes);
  const selectedShapes = useDesignStore((state) => state.selectedShapes);
  const box = useRef<HTMLDivElement>(null);
  // The menu's size as last drawn: it is measured before the screen shows it, and placed again when it differs.
  const [size, setSize] = useState<Extent>({ width: 0, height: 0 });
  useLayoutEffect(() => {
    const drawn = box.current?.getBoundingClientRect();
    if (drawn && (drawn.width !== size.width || drawn.height !== size.height)) setSize({ width: drawn.width, height: drawn.height });
  });
  // A press or a wheel turn outside the menu closes it.
  usePressOutside(box, visible, CLOSING_EVENTS, closeMenu);
  // Escape closes the menu alone; the selection stays.
  useKeyLayer(visible, { onEscape: closeMenu });
  if (!visible) return null;

  const content = contextMenuContent(shapes, selectedShapes);
  const entry = ({ labelKey, action }: ContextEntry) => {
    const Icon = ICONS[labelKey];
    return (
      <button
        key={labelKey}
        type="button"
        role="menuitem"
        className="flex w-full items-center gap-2 px-3 py-1.5 text-left text-sm hover:bg-gray-100"
        onClick={() => {
          onAction(action);
          uiStore.getState().closeContextMenu();
        }}
      >
        <Icon size={16} className="text-gray-500" />
        {t(labelKey)}
      </button>
    );
  };
  const grouped = content.commands.length > 0;
  const place = menuPlace(position, size, { width: window.innerWidth, height: window.innerHeight });
  return (
    <div
      ref={box}
      role="menu"
      data-testid="context-menu"
      className="absolute z-50 w-max min-w-[170px] overflow-hidden rounded-md border border-gray-200 bg-white shadow-lg"
      style={{ left: `${place.x + offsetX}px`, top: `${place.y + offsetY}px` }}
    >
      <div className="border-b border-gray-200 bg-gray-50 px-3 py-1.5 text-sm font-medium text-gray-500">{t(content.titleKey as TranslationKey)}</div>
      {content.commands.map(entry)}
      <div className={grouped ? "mt-1 border-t border-gray-200 pt-1" : ""}>{content.group.map(entry)}</div>
    </div>
  );
}
