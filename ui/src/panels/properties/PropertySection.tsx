// The collapsible frame of every property section; it starts open each time it is shown.
import { ChevronDown } from "lucide-react";
import { useState, type ReactNode } from "react";

export function PropertySection({ title, defaultOpen = true, children }: { title: string; defaultOpen?: boolean; children: ReactNode }) {
  const [open, setOpen] = useState(defaultOpen);
  return (
    <div className="mb-4">
      <div
        role="button"
        aria-expanded={open}
        className="flex cursor-pointer items-center py-1 text-sm font-medium"
        onClick={() => setOpen(!open)}
      >
        <span className="flex-1">{title}</span>
        <ChevronDown size={16} className={`transition-transform duration-300 ease-in-out ${open ? "rotate-180" : ""}`} />
      </div>
      {open && <div className="pt-3">{children}</div>}
    </div>
  );
}
