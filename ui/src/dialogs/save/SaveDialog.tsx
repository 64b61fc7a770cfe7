// The header's Save button with the save name dialog and the unsaved-changes
// prompt; while mounted it publishes the save logic as window.saveDialogRef.
import { Save } from "lucide-react";
import { useEffect } from "react";
import { labelGlobals } from "../../editor/model/labelGlobals";
import { useI18n } from "../../i18n";
import { NameInputDialog } from "../NameInputDialog";
import type { SaveCallbacks } from "./saveFlow";
import { saveFlow } from "./saveFlowInstance";
import { UnsavedChangesPrompt } from "./UnsavedChangesPrompt";

/** The page-wide handle of the save logic; each member calls the logic's current routine. */
export interface SaveDialogRef {
  handleSave: () => Promise<void>;
  showSavePrompt: (url: string) => void;
  showSavePromptForAction: (action: () => unknown) => void;
}

export type SaveDialogProps = SaveCallbacks;

/** Draws the caller again whenever the save logic has changed the label's name. */
export function useSavedNameVersion(): number {
  return saveFlow((state) => state.namesVersion);
}

function publishSaveDialogRef(): () => void {
  const ref: SaveDialogRef = {
    handleSave: () => saveFlow.getState().handleSave(),
    showSavePrompt: (url) => saveFlow.getState().showSavePrompt(url),
    showSavePromptForAction: (action) => saveFlow.getState().showSavePromptForAction(action),
  };
  labelGlobals().saveDialogRef = ref;
  return () => {
    if (labelGlobals().saveDialogRef === ref) delete labelGlobals().saveDialogRef;
  };
}

export function SaveDialog({ onSaveSuccess, onNavigateAfterSave }: SaveDialogProps) {
  const { t } = useI18n();
  const isNameDialogOpen = saveFlow((state) => state.isNameDialogOpen);
  const rememberedName = saveFlow((state) => state.rememberedName);
  useEffect(() => {
    saveFlow.getState().mount({ onSaveSuccess, onNavigateAfterSave });
    return publishSaveDialogRef();
    // The callbacks are kept up to date below; mounting happens once.
  }, []);
  useEffect(() => saveFlow.getState().setCallbacks({ onSaveSuccess, onNavigateAfterSave }), [onSaveSuccess, onNavigateAfterSave]);

  return (
    <>
      <button
        type="button"
        title={t("save.save")}
        aria-label={t("save.save")}
        onClick={() => void saveFlow.getState().handleSave()}
        className="no-drag flex h-8 w-10 items-center justify-center rounded-md border border-gray-300 bg-white text-gray-700 hover:bg-gray-100"
      >
        <Save size={18} />
      </button>
      {/* The dialogs lie on the page's body, but React hands their presses on to the
          header, whose press would start moving the window. */}
      <div className="contents" onMouseDown={(event) => event.stopPropagation()}>
        <NameInputDialog
          isOpen={isNameDialogOpen}
          onClose={saveFlow.getState().closeNameDialog}
          onConfirm={(name) => void saveFlow.getState().confirmName(name)}
          title={t("save.title")}
          label={t("save.design_name")}
          placeholder={t("save.name_placeholder")}
          initialValue={rememberedName}
          confirmButtonText={t("save.save_btn")}
          cancelButtonText={t("save.cancel")}
        />
        <UnsavedChangesPrompt />
      </div>
    </>
  );
}
