// The strip across the top of the main window: the label's title (renamed
// through the name dialog), undo and redo, save, print, export, the theme
// switch and the window buttons. The strip itself moves the frameless window.
import { FileOutput, Moon, Printer, Redo, Sun, Undo } from "lucide-react";
import { useState, type MouseEvent, type ReactNode } from "react";
import { labelGlobals } from "../../editor/model/labelGlobals";
import { useDesignStore } from "../../editor/store/designStore";
import { useUiStore } from "../../editor/store/uiStore";
import { useI18n } from "../../i18n";
import { NameInputDialog } from "../../dialogs/NameInputDialog";
import { SaveDialog } from "../../dialogs/save";
import { useLeavingRules } from "./useLeavingRules";
import { useWindowControls } from "./useWindowControls";
import { WindowButtons } from "./WindowButtons";

export const headerButton =
  "no-drag flex h-8 w-10 items-center justify-center rounded-md border border-gray-300 bg-white text-gray-700 hover:bg-gray-100";

function ToolButton({ label, onClick, disabled, children }: { label: string; onClick: () => void; disabled?: boolean; children: ReactNode }) {
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      disabled={disabled}
      onClick={onClick}
      className={`${headerButton} disabled:cursor-not-allowed disabled:opacity-50`}
    >
      {children}
    </button>
  );
}

/** `onRenamed` follows every rename, so that the title is built again whether or not the design had changes. */
export function HeaderBar({ title, onRenamed }: { title: string; onRenamed: () => void }) {
  const { t } = useI18n();
  const controls = useWindowControls();
  useLeavingRules(controls.insideShell);
  const history = useDesignStore((state) => state.history);
  useDesignStore((state) => state.historyVersion);
  const markDesignAsChanged = useDesignStore((state) => state.markDesignAsChanged);
  const theme = useUiStore((state) => state.theme);
  const toggleTheme = useUiStore((state) => state.toggleTheme);
  const openPrintDialog = useUiStore((state) => state.openPrintDialog);
  const openExportDialog = useUiStore((state) => state.openExportDialog);
  const currentName = () => labelGlobals().labelName || t("save.placeholder");
  const [renameOpen, setRenameOpen] = useState(false);
  const [nameValue, setNameValue] = useState(currentName);

  // A press on the strip itself, not on a control, moves the window.
  const onStripPress = (event: MouseEvent) => {
    if (event.button !== 0 || (event.target as Element).closest(".no-drag")) return;
    controls.startMove();
  };
  const dark = theme === "dark";
  const themeText = t(dark ? "header.theme_light" : "header.theme_dark");

  return (
    <>
      <NameInputDialog
        isOpen={renameOpen}
        onClose={() => setRenameOpen(false)}
        initialValue={nameValue}
        title={t("header.rename_label")}
        label={t("header.label_name")}
        placeholder={t("header.label_name_placeholder")}
        confirmButtonText={t("header.rename")}
        cancelButtonText={t("header.cancel")}
        onConfirm={(name) => {
          setNameValue(name);
          labelGlobals().labelName = name;
          markDesignAsChanged();
          onRenamed();
        }}
      />
      <header data-testid="header-bar" className="app-header drag relative z-20 flex items-center px-4" onMouseDown={onStripPress}>
        <button
          type="button"
          className="no-drag cursor-pointer truncate text-lg font-medium hover:text-blue-600 hover:underline"
          title={t("header.click_to_rename")}
          onClick={() => {
            setNameValue(currentName());
            setRenameOpen(true);
          }}
        >
          {title}
        </button>
        <div className="ml-auto flex items-center gap-2">
          <div className="no-drag flex overflow-hidden rounded-md border border-gray-300">
            <button type="button" title={t("header.undo")} aria-label={t("header.undo")} disabled={!history.canUndo()} onClick={() => history.canUndo() && history.undo()} className="flex h-8 w-10 items-center justify-center bg-white text-gray-700 hover:bg-gray-100 disabled:cursor-not-allowed disabled:opacity-50">
              <Undo size={18} />
            </button>
            <button type="button" title={t("header.redo")} aria-label={t("header.redo")} disabled={!history.canRedo()} onClick={() => history.canRedo() && history.redo()} className="flex h-8 w-10 items-center justify-center border-l border-gray-300 bg-white text-gray-700 hover:bg-gray-100 disabled:cursor-not-allowed disabled:opacity-50">
              <Redo size={18} />
            </button>
          </div>
          <SaveDialog
            onSaveSuccess={(name) => console.log("Design saved successfully:", name)}
            onNavigateAfterSave={(url) => (window.location.href = url)}
          />
          <ToolButton label={t("header.print")} onClick={openPrintDialog}>
            <Printer size={18} />
          </ToolButton>
          <ToolButton label={t("header.export")} onClick={openExportDialog}>
            <FileOutput size={18} />
          </ToolButton>
          <ToolButton label={themeText} onClick={toggleTheme}>
            {dark ? <Sun size={18} /> : <Moon size={18} />}
          </ToolButton>
          {controls.insideShell && !controls.mac && <WindowButtons controls={controls} />}
        </div>
      </header>
    </>
  );
}
