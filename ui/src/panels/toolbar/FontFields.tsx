// The toolbar's font family and size fields, each with a toggle that opens
// its drop-down list; at most one list is open at a time. The open list
// holds the keys like every other list: the arrows move its highlight,
// Enter picks it, Escape closes the list alone, and no key reaches the editor.
import { ChevronDown } from "lucide-react";
import { useEffect, useRef, useState, type MouseEvent, type ReactNode } from "react";
import { useUiStore } from "../../editor/store/uiStore";
import { useI18n } from "../../i18n";
import { fontSizePresets, loadSystemFonts } from "../fonts/systemFonts";
import { Input, useTypedEntry } from "../primitives";
import { useKeyLayer } from "../primitives/keyLayers";
import { movedHighlight } from "../primitives/typeAhead";

export type OpenList = "font-family" | "font-size" | null;

interface FontFieldsProps {
  fontFamily: string;
  fontSize: number | undefined;
  openList: OpenList;
  setOpenList: (list: OpenList) => void;
  write: (props: Record<string, unknown>) => void;
}

function Toggle({ open, title, onClick }: { open: boolean; title: string; onClick: () => void }) {
  // The toggle's own click must not reach the page's closing listener.
  const click = (event: MouseEvent) => {
    event.nativeEvent.stopImmediatePropagation();
    event.stopPropagation();
    onClick();
  };
  return (
    <button type="button" title={title} aria-label={title} aria-expanded={open} onClick={click} className="flex h-8 w-6 items-center justify-center rounded border border-gray-300 bg-gray-50">
      <ChevronDown size={14} className={`transition-transform duration-300 ${open ? "rotate-180" : ""}`} />
    </button>
  );
}

function DropList({ label, highlight, children }: { label: string; highlight: number; children: ReactNode }) {
  const listRef = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const row = listRef.current?.children[highlight] as HTMLElement | undefined;
    row?.scrollIntoView?.({ block: "nearest" });
  }, [highlight]);
  return (
    <div ref={listRef} role="listbox" aria-label={label} className="absolute top-full left-0 z-50 mt-1 max-h-60 min-w-full overflow-y-auto rounded border border-gray-300 bg-white shadow-lg">
      {children}
    </div>
  );
}

function Row({ text, style, highlighted, onPick }: { text: string; style?: React.CSSProperties; highlighted: boolean; onPick: () => void }) {
  return (
    <div role="option" aria-selected={highlighted} className={`cursor-pointer px-2 py-1 text-sm whitespace-nowrap hover:bg-gray-100 ${highlighted ? "bg-gray-100" : ""}`} style={style} onClick={onPick}>
      {text}
    </div>
  );
}

export function FontFields({ fontFamily, fontSize, openList, setOpenList, write }: FontFieldsProps) {
  const { t } = useI18n();
  // An emptied size writes nothing: the field keeps the empty text while it is retyped.
  const sizeEntry = useTypedEntry(fontSize === undefined ? "" : String(fontSize));
  const families = useUiStore((state) => state.fontFamilies);
  const [highlight, setHighlight] = useState(-1);
  useEffect(() => setHighlight(-1), [openList]);
  const pick = (props: Record<string, unknown>) => {
    write(props);
    setOpenList(null);
  };
  const rows: Record<string, unknown>[] =
    openList === "font-family" ? families.map((family) => ({ fontFamily: family })) : openList === "font-size" ? fontSizePresets.map((size) => ({ fontSize: size })) : [];
  useKeyLayer(openList !== null, {
    onEscape: () => setOpenList(null),
    onKey: (event) => {
      if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        event.preventDefault();
        setHighlight((current) => movedHighlight(current, rows.length, event.key === "ArrowDown" ? 1 : -1));
      } else if (event.key === "Enter" && rows[highlight]) {
        event.preventDefault();
        pick(rows[highlight]);
      }
    },
  });
  const toggleFamilies = () => {
    if (openList === "font-family") return setOpenList(null);
    void loadSystemFonts();
    setOpenList("font-family");
  };
  return (
    <div className="flex items-center gap-2">
      <div className="relative flex items-center">
        <Input type="text" className="!h-8 !w-24 !px-2 text-sm" title={t("toolbar.font_family")} aria-label={t("toolbar.font_family")} value={fontFamily} onChange={(event) => write({ fontFamily: event.target.value })} />
        <Toggle open={openList === "font-family"} title={t("toolbar.font_family")} onClick={toggleFamilies} />
        {openList === "font-family" && (
          <DropList label={t("toolbar.font_family")} highlight={highlight}>
            {families.map((family, index) => (
              <Row key={family} text={family} style={{ fontFamily: family }} highlighted={index === highlight} onPick={() => pick({ fontFamily: family })} />
            ))}
          </DropList>
        )}
      </div>
      <div className="relative flex items-center">
        <Input
          type="number"
          className="h-8 w-20 text-sm"
          title={t("toolbar.font_size")}
          aria-label={t("toolbar.font_size")}
          value={sizeEntry.value}
          onBlur={sizeEntry.onBlur}
          onChange={(event) => {
            const entry = sizeEntry.take(event);
            if (entry !== "") write({ fontSize: Number(entry) });
          }}
        />
        <Toggle open={openList === "font-size"} title={t("toolbar.font_size")} onClick={() => setOpenList(openList === "font-size" ? null : "font-size")} />
        {openList === "font-size" && (
          <DropList label={t("toolbar.font_size")} highlight={highlight}>
            {fontSizePresets.map((size, index) => (
              <Row key={size} text={String(size)} highlighted={index === highlight} onPick={() => pick({ fontSize: size })} />
            ))}
          </DropList>
        )}
      </div>
    </div>
  );
}
