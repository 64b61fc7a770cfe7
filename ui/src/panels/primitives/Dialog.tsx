// A modal dialog: the dimmed overlay and its content, closed by Escape or a
// click on the dimmed area unless it is only to be closed by its own
// button; and the header, footer, title and description
// blocks that dialogs are laid out with. While open it holds the keyboard:
// the editor's shortcuts do not act behind it, and it holds the focus
// (focusHold): the page behind it takes no key and no click.
import { forwardRef, isValidElement, useRef, type HTMLAttributes, type ReactNode } from "react";
import { DialogContent } from "./DialogContent";
import { useFocusHold } from "./focusHold";
import { useKeyLayer } from "./keyLayers";

export interface DialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** False: neither Escape nor a click on the dimmed area closes the dialog. */
  dismissible?: boolean;
  /** What Escape does instead of `onOpenChange(false)`: for dialogs that a click beside them leaves open. */
  onEscape?: () => void;
  children?: ReactNode;
}

export function Dialog({ open, onOpenChange, dismissible = true, onEscape, children }: DialogProps) {
  useKeyLayer(open, { onEscape: dismissible ? (onEscape ?? (() => onOpenChange(false))) : undefined });
  const holdRef = useRef<HTMLDivElement>(null);
  useFocusHold(open, holdRef);

  if (!open) return null;
  const isContent = isValidElement(children) && children.type === DialogContent;
  return (
    // Without a box of its own: the overlay and the content place themselves in the window.
    <div ref={holdRef} className="contents">
      <DialogOverlay onClick={dismissible ? () => onOpenChange(false) : undefined} />
      {isContent ? (
        children
      ) : (
        // Clicks beside the child fall through to the overlay.
        <div className="pointer-events-none fixed inset-0 z-50 flex items-center justify-center p-4">
          <div className="pointer-events-auto">{children}</div>
        </div>
      )}
    </div>
  );
}

export function DialogOverlay({ onClick }: { onClick?: () => void }) {
  return <div className="fixed inset-0 z-40" style={{ background: "rgba(0, 0, 0, 0.5)" }} onClick={onClick} />;
}

type DivProps = HTMLAttributes<HTMLDivElement>;

export function DialogHeader({ className, ...rest }: DivProps) {
  return (
    <div data-dialog-header="" className={`flex flex-col gap-1.5 text-center sm:text-left ${className ?? ""}`} {...rest} />
  );
}

export function DialogFooter({ className, ...rest }: DivProps) {
  return <div className={`flex flex-row justify-end gap-3 ${className ?? ""}`} {...rest} />;
}

export const DialogTitle = forwardRef<HTMLHeadingElement, HTMLAttributes<HTMLHeadingElement>>(function DialogTitle(
  { className, ...rest },
  ref,
) {
  return <h3 ref={ref} className={`text-lg leading-none font-semibold tracking-tight ${className ?? ""}`} {...rest} />;
});

export const DialogDescription = forwardRef<HTMLParagraphElement, HTMLAttributes<HTMLParagraphElement>>(
  function DialogDescription({ className, ...rest }, ref) {
    return <p ref={ref} className={`text-sm text-gray-500 ${className ?? ""}`} {...rest} />;
  },
);
