// One card of the open dialog: the stored label's thumbnail, name and last
// change; while the pointer is over it, its duplicate and delete buttons.
import { Copy, Plus, Trash2 } from "lucide-react";
import type { ReactNode } from "react";
import { useI18n } from "../../i18n";
import type { LabelCard } from "./openDialogStore";

/** The time of a change as the web view's own locale writes it. */
export function changeTimeText(updatedAt: string): string {
  return new Date(updatedAt).toLocaleString(undefined, {
    year: "numeric",
    month: "numeric",
    day: "numeric",
    hour: "2-digit",
    minute: "2-digit",
  });
}

const pictureArea = "flex h-[150px] w-[200px] items-center justify-center overflow-hidden rounded-md";

function CardFrame({ onClick, children, ...rest }: { onClick: () => void; children: ReactNode } & Record<string, unknown>) {
  return (
    <div
      role="button"
      tabIndex={0}
      onClick={onClick}
      className="relative flex cursor-pointer flex-col items-center gap-2 rounded-lg border border-gray-200 p-3 hover:border-[#0a84ff] hover:shadow-md"
      {...rest}
    >
      {children}
    </div>
  );
}

export function NewDesignCard({ onClick }: { onClick: () => void }) {
  const { t } = useI18n();
  return (
    <CardFrame onClick={onClick}>
      <div className={`${pictureArea} border-2 border-dashed border-gray-300 text-gray-400`}>
        <Plus size={48} />
      </div>
      <div className="text-sm font-medium text-gray-700">{t("open.new_design")}</div>
    </CardFrame>
  );
}

export interface LabelCardViewProps {
  card: LabelCard;
  hovered: boolean;
  onHover: (id: number | null) => void;
  onOpen: () => void;
  onDuplicate: () => void;
  onDelete: () => void;
}

export function LabelCardView({ card, hovered, onHover, onOpen, onDuplicate, onDelete }: LabelCardViewProps) {
  const { t } = useI18n();
  const title = card.name || card.key;
  const cornerButton = (label: string, icon: ReactNode, action: () => void, tone: string) => (
    <button
      type="button"
      title={label}
      aria-label={label}
      onClick={(event) => {
        event.stopPropagation();
        action();
      }}
      className={`rounded-md bg-white p-1 shadow ${tone}`}
    >
      {icon}
    </button>
  );
  return (
    <CardFrame onClick={onOpen} onMouseEnter={() => onHover(card.id)} onMouseLeave={() => onHover(null)}>
      <div className={`${pictureArea} bg-white`}>
        <img src={card.thumbnail || undefined} alt={card.name} className="max-h-full max-w-full object-contain" />
      </div>
      <div className="w-full truncate text-center text-sm font-medium text-gray-800" title={title}>
        {title}
      </div>
      <div className="text-xs text-gray-500">{t("open.updated", { date: changeTimeText(card.updated_at) })}</div>
      {hovered && (
        <div className="absolute top-2 right-2 flex gap-1">
          {cornerButton(t("open.duplicate"), <Copy size={16} />, onDuplicate, "text-gray-600 hover:text-[#0a84ff]")}
          {cornerButton("Delete", <Trash2 size={16} />, onDelete, "text-gray-600 hover:text-red-600")}
        </div>
      )}
    </CardFrame>
  );
}
