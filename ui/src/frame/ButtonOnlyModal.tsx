// A modal box over the dimmed window that neither Escape nor a click beside
// it closes: only a close button of its own, which the box draws itself.
import type { ReactNode } from "react";
import { Dialog } from "../panels/primitives";

export function ButtonOnlyModal({ isOpen, label, className, children }: { isOpen: boolean; label: string; className: string; children: ReactNode }) {
  return (
    <Dialog open={isOpen} onOpenChange={() => undefined} dismissible={false}>
      <div role="dialog" aria-modal="true" aria-label={label} className={`rounded-lg bg-white shadow-xl ${className}`}>
        {children}
      </div>
    </Dialog>
  );
}
