// The open dialog: the stored labels as cards with search and paging, and
// the new-design card. It stays mounted for the page's life and keeps its
// state while closed; Escape and clicks beside it do nothing.
import { useLayoutEffect, useState } from "react";
import { useUiStore } from "../../editor/store/uiStore";
import { labelTypeGlobal } from "../../editor/model/labelGlobals";
import { inRulerUnit } from "../../editor/model/labelMetrics";
import { LabelSetupDialog } from "../setup/LabelSetupDialog";
import { useI18n } from "../../i18n";
import { Dialog, DialogContent, DialogFooter, DialogHeader, DialogTitle } from "../../panels/primitives";
import { LabelCardView, NewDesignCard } from "./LabelCardView";
import { openDialogStore } from "./openDialogInstance";
import { OpenDialogFooter } from "./OpenDialogFooter";
import { newDesignStartMm } from "./openDialogStore";

export interface OpenDialogProps {
  isOpen: boolean;
  onClose: () => void;
}

const ignore = () => undefined;

function CardGrid() {
  const { t } = useI18n();
  const cards = openDialogStore((state) => state.cards);
  const loading = openDialogStore((state) => state.loading);
  const error = openDialogStore((state) => state.error);
  const [hovered, setHovered] = useState<number | null>(null);
  const store = openDialogStore.getState();

  if (loading) return <div className="py-16 text-center text-gray-500">{t("open.loading")}</div>;
  if (error !== null)
    return (
      <div className="py-16 text-center text-red-600">
        <div className="font-medium">{t("open.error")}</div>
        <div className="text-sm">{error}</div>
      </div>
    );
  return (
    <div className="grid max-h-[64vh] grid-cols-[repeat(auto-fill,minmax(200px,1fr))] gap-4 overflow-y-auto p-1">
      <NewDesignCard onClick={() => store.guard(store.startNewDesign)} />
      {cards.map((card) => (
        <LabelCardView
          key={card.id}
          card={card}
          hovered={hovered === card.id}
          onHover={setHovered}
          onOpen={() => store.guard(() => store.openLabel(card.key))}
          onDuplicate={() => store.guard(() => store.duplicateLabel(card.key))}
          onDelete={() => store.requestDelete(card)}
        />
      ))}
    </div>
  );
}

function DeleteConfirmation() {
  const { t } = useI18n();
  const pending = openDialogStore((state) => state.pendingDelete);
  const { cancelDelete, confirmDelete } = openDialogStore.getState();
  return (
    <Dialog open={pending !== null} onOpenChange={ignore}>
      <DialogContent draggable={false} className="w-[420px] max-w-[95vw]">
        <DialogHeader>
          <DialogTitle>{t("open.confirm_delete_title")}</DialogTitle>
        </DialogHeader>
        <p className="py-4 text-sm text-gray-600">{t("open.confirm_delete_msg")}</p>
        <DialogFooter>
          <button type="button" onClick={cancelDelete} className="rounded-lg border border-gray-300 px-4 py-2 hover:bg-gray-100">
            {t("open.cancel")}
          </button>
          <button type="button" onClick={() => void confirmDelete()} className="rounded-lg bg-red-600 px-4 py-2 text-white hover:bg-red-700">
            {t("open.delete")}
          </button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}

function NewDesignSetup() {
  const isSetupOpen = openDialogStore((state) => state.isSetupOpen);
  const rulerUnit = useUiStore((state) => state.rulerUnit);
  const { confirmNewDesign, cancelNewDesign } = openDialogStore.getState();
  const start = newDesignStartMm();
  return (
    <LabelSetupDialog
      isOpen={isSetupOpen}
      onClose={cancelNewDesign}
      onSizeChange={(width, height, margin, labelType) => confirmNewDesign({ width, height, margin, labelType })}
      currentWidth={inRulerUnit(start.width, rulerUnit)}
      currentHeight={inRulerUnit(start.height, rulerUnit)}
      labelType={labelTypeGlobal()}
    />
  );
}

export function OpenDialog({ isOpen, onClose }: OpenDialogProps) {
  const { t } = useI18n();
  // Before the first paint, so that a reopened dialog shows its listing being fetched, not for one frame
  // the last one's cards, which a click could reach just before they are drawn anew.
  useLayoutEffect(() => openDialogStore.getState().bind(isOpen, onClose), [isOpen, onClose]);
  if (!isOpen) return null;
  return (
    <>
      <Dialog open onOpenChange={ignore}>
        <DialogContent onClose={onClose} draggable={false} className="w-[1100px] max-w-[95vw] max-h-[90vh]">
          <div className="flex flex-col gap-4">
            <DialogHeader className="border-b border-gray-200 pb-4">
              <DialogTitle>{t("open.title")}</DialogTitle>
            </DialogHeader>
            <CardGrid />
            <OpenDialogFooter />
          </div>
        </DialogContent>
      </Dialog>
      <DeleteConfirmation />
      <NewDesignSetup />
    </>
  );
}
