// The toolbar's font family and size fields, each with a toggle that opens
// its drop-down list; at most one list is open at a time.
import { ChevronDown } from "lucide-react";
import type { MouseEvent, ReactNode } from "react";
import { useUiStore } from "../../editor/store/uiStore";
import { useI18n } from "../../i18n";
import { fontSizePresets, loadSystemFonts } from "../fonts/systemFonts";
import { Input, useTypedEntry } from "../primitives";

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

function DropList({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div role="listbox" aria-label={label} className="absolute top-full left-0 z-50 mt-1 max-h-60 min-w-full overflow-y-auto rounded border border-gray-300 bg-white shadow-lg">
      {children}
    </div>
  );
}

function Row({ text, style, onPick }: { text: string; style?: React.CSSProperties; onPick: () => void }) {
  return (
    <div role="option" aria-selected={false} className="cursor-pointer px-2 py-1 text-sm whitespace-nowrap hover:bg-gray-100" style={style} onClick={onPick}>
      {text}
    </div>
  );
}

export function FontFields({ fontFamily, fontSize, openList, setOpenList, write }: FontFieldsProps) {
  const { t } = useI18n();
  // An emptied size writes nothing: the field keeps the empty text while it is retyped.
  const sizeEntry = useTypedEntry(fontSize === undefined ? "" : String(fontSize));
  const families = useUiStore((state) => state.fontFamilies);
  const pick = (props: Record<string, unknown>) => {
    write(props);
    setOpenList(null);
  };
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
          <DropList label={t("toolbar.font_family")}>
            {families.map((family) => (
              <Row key={family} text={family} style={{ fontFamily: family }} onPick={() => pick({ fontFamily: family })} />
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
          <DropList label={t("toolbar.font_size")}>
            {fontSizePresets.map((size) => (
              <Row key={size} text={String(size)} onPick={() => pick({ fontSize: size })} />
            ))}
          </DropList>
        )}
      </div>
    </div>
  );
}
