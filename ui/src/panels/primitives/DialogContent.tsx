// The dialog box: centred over the overlay, or, when draggable, moved by its
// header or its top strip and held inside the window on release.
import { Transition } from "@headlessui/react";
import { X } from "lucide-react";
import {
  forwardRef,
  useEffect,
  useRef,
  useState,
  type HTMLAttributes,
  type MouseEvent as ReactMouseEvent,
  type ReactNode,
} from "react";
import { useI18n } from "../../i18n";
import { clampDialogPosition, dragHandleOf, type Point } from "./dialogDrag";
import { LAST_FOR_FIRST_FOCUS } from "./focusHold";

export interface DialogContentProps extends HTMLAttributes<HTMLDivElement> {
  children?: ReactNode;
  onClose?: () => void;
  show?: boolean;
  draggable?: boolean;
  initialPosition?: Point;
}

export const DialogContent = forwardRef<HTMLDivElement, DialogContentProps>(function DialogContent(
  { children, onClose, show = true, draggable = true, initialPosition, className, ...rest },
  ref,
) {
  const { t } = useI18n();
  const boxRef = useRef<HTMLDivElement>(null);
  const [position, setPosition] = useState<Point | null>(null);
  const [dragging, setDragging] = useState(false);
  // Offset of the press from the box's top-left corner.
  const pressOffset = useRef<Point>({ x: 0, y: 0 });

  useEffect(() => {
    if (show) setPosition(draggable && initialPosition ? initialPosition : null);
  }, [show, initialPosition, draggable]);

  useEffect(() => {
    if (!dragging) return;
    const onMove = (event: MouseEvent) => {
      event.preventDefault();
      setPosition({ x: event.clientX - pressOffset.current.x, y: event.clientY - pressOffset.current.y });
    };
    const onUp = () => {
      setDragging(false);
      const box = boxRef.current?.getBoundingClientRect();
      setPosition((current) =>
        current && box
          ? clampDialogPosition(current, box, { width: window.innerWidth, height: window.innerHeight })
          : current,
      );
    };
    document.addEventListener("mousemove", onMove);
    document.addEventListener("mouseup", onUp);
    return () => {
      document.removeEventListener("mousemove", onMove);
      document.removeEventListener("mouseup", onUp);
      document.body.style.userSelect = "";
      document.body.style.cursor = "";
    };
  }, [dragging]);

  const startDrag = (event: ReactMouseEvent) => {
    if (!draggable || !dragHandleOf(event.target) || !boxRef.current) return;
    event.preventDefault();
    event.stopPropagation();
    const box = boxRef.current.getBoundingClientRect();
    pressOffset.current = { x: event.clientX - box.left, y: event.clientY - box.top };
    setPosition((current) => current ?? { x: box.left, y: box.top });
    setDragging(true);
    document.body.style.userSelect = "none";
    document.body.style.cursor = "grabbing";
  };

  const placed = position !== null;
  return (
    <Transition
      show={show}
      appear
      enter="ease-out duration-300"
      enterFrom="opacity-0 scale-95"
      enterTo="opacity-100 scale-100"
      leave="ease-in duration-200"
      leaveFrom="opacity-100 scale-100"
      leaveTo="opacity-0 scale-95"
    >
      <div
        ref={ref}
        className={`pointer-events-none fixed inset-0 z-50 max-sm:p-4 ${placed ? "" : "flex items-center justify-center"}`}
      >
        <div
          ref={boxRef}
          role="dialog"
          aria-modal="true"
          data-draggable={String(draggable)}
          className={`pointer-events-auto relative overflow-hidden rounded-lg bg-white shadow-lg ${
            draggable ? "dialog-draggable" : ""
          } ${className ?? ""}`}
          style={
            placed
              ? {
                  position: "absolute",
                  left: `${position.x}px`,
                  top: `${position.y}px`,
                  transform: "none",
                  margin: 0,
                  transition: dragging ? "none" : "all 0.2s ease-out",
                }
              : undefined
          }
          {...rest}
        >
          {draggable && !placed && (
            <div
              data-draggable-header=""
              className="absolute inset-x-0 top-0 z-0 h-12 select-none"
              style={{ cursor: dragging ? "grabbing" : "grab" }}
              onMouseDown={startDrag}
            />
          )}
          {onClose && (
            <button
              type="button"
              {...{ [LAST_FOR_FIRST_FOCUS]: "" }}
              className="absolute top-2 right-2 z-10 rounded-full p-1 text-gray-400 hover:text-gray-600 focus:ring-2 focus:ring-[#0a84ff] focus:outline-none"
              onMouseDown={(event) => event.stopPropagation()}
              onClick={onClose}
            >
              <X size={24} strokeWidth={2} />
              <span className="sr-only">{t("header.close")}</span>
            </button>
          )}
          <div className="p-6" onMouseDown={draggable ? startDrag : undefined}>
            {children}
          </div>
        </div>
      </div>
    </Transition>
  );
});
