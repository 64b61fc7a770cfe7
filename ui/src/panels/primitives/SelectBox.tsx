// A drop-down select: the list opens in the document body above or below the
// field, follows scrolling, and answers the arrow keys, Enter, Escape and
// type-ahead, which then go nowhere else.
import { Check, ChevronDown } from "lucide-react";
import { useEffect, useLayoutEffect, useRef, useState, type CSSProperties } from "react";
import { createPortal } from "react-dom";
import { useKeyLayer } from "./keyLayers";
import { listPlace, type ListPlace } from "./listPlace";
import { splitSizeClasses } from "./numberStep";
import { movedHighlight, typeAhead } from "./typeAhead";

export interface SelectOption<T = unknown> {
  value: T;
  label: string;
  description?: string;
  style?: CSSProperties;
  disabled?: boolean;
}

export interface SelectBoxProps<T = unknown> {
  options: SelectOption<T>[];
  value: T;
  onChange: (value: T) => void;
  placeholder?: string;
  disabled?: boolean;
  className?: string;
  placement?: "bottom" | "top";
}

const TYPE_AHEAD_RESET_MS = 500;

const samePlace = (a: ListPlace | null, b: ListPlace) =>
  a !== null && a.left === b.left && a.width === b.width && a.top === b.top && a.bottom === b.bottom && a.maxHeight === b.maxHeight;

/** The height a shown list's content takes with its border, unbounded; none before it is shown. */
function contentHeight(list: HTMLElement | null): number | undefined {
  return list ? list.scrollHeight + list.offsetHeight - list.clientHeight : undefined;
}

export function SelectBox<T>({
  options,
  value,
  onChange,
  placeholder = "Select an option",
  disabled = false,
  className,
  placement = "bottom",
}: SelectBoxProps<T>) {
  const [open, setOpen] = useState(false);
  const [highlight, setHighlight] = useState(-1);
  const [place, setPlace] = useState<ListPlace | null>(null);
  const containerRef = useRef<HTMLDivElement>(null);
  const listRef = useRef<HTMLUListElement>(null);
  const buffer = useRef("");
  const bufferReset = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  // The key handler reads the latest values without being registered again.
  const latest = useRef({ options, highlight, onChange });
  latest.current = { options, highlight, onChange };

  const selected = options.find((option) => option.value === value);
  const close = () => {
    setOpen(false);
    setHighlight(-1);
  };
  const choose = (option: SelectOption<T>) => {
    latest.current.onChange(option.value);
    close();
  };

  // A press outside the field and its list closes the list.
  useEffect(() => {
    const onDown = (event: MouseEvent) => {
      const target = event.target as Node;
      if (containerRef.current?.contains(target) || listRef.current?.contains(target)) return;
      close();
    };
    document.addEventListener("mousedown", onDown);
    return () => document.removeEventListener("mousedown", onDown);
  }, []);

  // Places the list beside the field where it fits, measured once it is shown.
  const follow = useRef(() => {});
  follow.current = () => {
    const container = containerRef.current;
    if (!container) return;
    const next = listPlace(container.getBoundingClientRect(), placement, window.innerHeight, contentHeight(listRef.current));
    setPlace((current) => (samePlace(current, next) ? current : next));
  };
  useLayoutEffect(() => {
    if (!open) return;
    const onMove = () => follow.current();
    onMove();
    window.addEventListener("scroll", onMove, true);
    window.addEventListener("resize", onMove);
    return () => {
      window.removeEventListener("scroll", onMove, true);
      window.removeEventListener("resize", onMove);
    };
  }, [open, placement]);
  const listShown = open && place !== null;
  useLayoutEffect(() => {
    if (listShown) follow.current();
  }, [listShown]);

  // The open list holds the keyboard: Escape closes the list alone, and no key reaches the editor.
  useKeyLayer(open, {
    onEscape: close,
    onKey: (event) => {
      const { options: list, highlight: h } = latest.current;
      if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        event.preventDefault();
        setHighlight(movedHighlight(h, list.length, event.key === "ArrowDown" ? 1 : -1));
      } else if (event.key === "Enter") {
        event.preventDefault();
        const option = list[h];
        if (option && !option.disabled) choose(option);
      } else if (event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey) {
        event.preventDefault();
        clearTimeout(bufferReset.current);
        const found = typeAhead(list, buffer.current, event.key, h);
        buffer.current = found.buffer;
        setHighlight(found.highlight);
        bufferReset.current = setTimeout(() => (buffer.current = ""), TYPE_AHEAD_RESET_MS);
      }
    },
  });

  useEffect(() => () => clearTimeout(bufferReset.current), []);

  useEffect(() => {
    if (!open || highlight < 0) return;
    const item = listRef.current?.children[highlight] as HTMLElement | undefined;
    item?.scrollIntoView?.({ block: "nearest", behavior: "smooth" });
  }, [open, highlight]);

  const { height, rest } = splitSizeClasses(className);
  return (
    <div ref={containerRef} className={`relative ${rest}`}>
      <button
        type="button"
        aria-haspopup="listbox"
        aria-expanded={open}
        disabled={disabled}
        onClick={() => (open ? close() : setOpen(true))}
        className={`flex w-full items-center justify-between rounded-lg border bg-white px-3 text-left disabled:cursor-not-allowed disabled:opacity-50 ${
          height ?? "h-10"
        } ${open ? "border-[#0a84ff] ring-2 ring-[#0a84ff]" : "border-gray-300"}`}
      >
        <span className="min-w-0 truncate">
          {selected ? (
            <>
              <span className="block truncate font-medium" style={selected.style}>
                {selected.label}
              </span>
              {selected.description && <span className="block truncate text-xs text-gray-500">{selected.description}</span>}
            </>
          ) : (
            <span className="text-gray-400">{placeholder}</span>
          )}
        </span>
        <ChevronDown size={16} className={`shrink-0 transition-transform ${open ? "rotate-180" : ""}`} />
      </button>
      {open &&
        place &&
        createPortal(
          <ul
            ref={listRef}
            role="listbox"
            className="fixed z-[9999] overflow-auto rounded-lg border border-gray-200 bg-white py-1 shadow-lg"
            style={place}
          >
            {options.map((option, index) => {
              const isSelected = option === selected;
              const tint = option.disabled
                ? "cursor-not-allowed text-gray-400 opacity-50"
                : isSelected
                  ? "bg-blue-50 text-[#0a84ff]"
                  : index === highlight
                    ? "bg-gray-100"
                    : "";
              return (
                <li
                  key={index}
                  role="option"
                  aria-selected={isSelected}
                  aria-disabled={option.disabled || undefined}
                  className={`flex cursor-pointer items-center justify-between px-3 py-2 ${tint}`}
                  onMouseEnter={() => setHighlight(index)}
                  onMouseDown={(event) => {
                    if (option.disabled) return;
                    event.preventDefault();
                    event.stopPropagation();
                    choose(option);
                  }}
                >
                  <span className="min-w-0">
                    <span className={`block truncate ${isSelected ? "font-medium" : ""}`} style={option.style}>
                      {option.label}
                    </span>
                    {option.description && <span className="block text-xs text-gray-500">{option.description}</span>}
                  </span>
                  {isSelected && <Check size={16} className="shrink-0 text-[#0a84ff]" />}
                </li>
              );
            })}
          </ul>,
          document.body,
        )}
    </div>
  );
}
