// The main window: the sidebar at the left; right of it the header over the
// properties column and the work area with the canvas and its bars; and the
// dialogs of the main window, mounted for the page's whole life.
import { useEffect, useState } from "react";
import { ExportDialog } from "../dialogs/export";
import { ImageImportDialog } from "../dialogs/imageImport/ImageImportDialog";
import { OpenDialog } from "../dialogs/open";
import { useSavedNameVersion } from "../dialogs/save";
import { PrintDialog } from "../dialogs/print";
import { CanvasStage } from "../editor/canvas";
import { getLabelSize } from "../editor/model/labelMetrics";
import { labelGlobals } from "../editor/model/labelGlobals";
import { designStore, useDesignStore, type CanvasSize } from "../editor/store/designStore";
import { uiStore, useUiStore } from "../editor/store/uiStore";
import { useI18n } from "../i18n";
import { loadSystemFonts } from "../panels/fonts/systemFonts";
import { isKeyLayerOpen } from "../panels/primitives/keyLayers";
import { PropertiesPanel } from "../panels/properties/PropertiesPanel";
import { Sidebar } from "../panels/sidebar/Sidebar";
import { HeaderBar } from "./header/HeaderBar";
import { headerTitle } from "./headerTitle";
import { runContextAction } from "../editor/store/layerOrder";
import { loadHandedOverDesign, loadInterfaceFonts } from "./mountSequence";
import { handleShortcut } from "./shortcuts";
import { SizeZoomBar } from "./sizebar/SizeZoomBar";
import { AboutDialog } from "./about/AboutDialog";
import { ShortcutsHelpDialog } from "./help/ShortcutsHelpDialog";
import {
  ContextButton,
  ContextMenu,
  FloatingToolbar,
} from "./slots";
import { useWindowSize } from "./useWindowSize";

export const SIDEBAR_WIDTH = 64;
export const PROPERTIES_WIDTH = 280;
export const HEADER_ALLOWANCE = 56;
/** The header strip above the work area: the context menu is placed in the work area by it. */
export const HEADER_HEIGHT = 48;

// An open list, menu or dialog holds the keys (keyLayers): the shortcuts wait until it closes.
function onKeyDown(event: KeyboardEvent) {
  if (isKeyLayerOpen()) return;
  handleShortcut(event, { design: designStore.getState(), openShortcutsHelp: uiStore.getState().openShortcutsHelp });
}

// The header bar under the label's name and size. They live in the globals, so the
// title is worked out again when the size, the unsaved flag, the saved name or the
// name by a rename changes (a rename of a design already changed leaves the flag as
// it was): here, not in the whole layout, which holds the canvas and the panels of a
// selection of thousands.
function TitledHeaderBar({ rulerUnit }: { rulerUnit: string }) {
  const { t } = useI18n();
  useDesignStore((state) => state.canvasSizePixels);
  useDesignStore((state) => state.hasUnsavedChanges);
  useSavedNameVersion();
  const [, setRenames] = useState(0);
  const title = headerTitle(labelGlobals().labelName, t("save.placeholder"), rulerUnit);
  return <HeaderBar title={title} onRenamed={() => setRenames((count) => count + 1)} />;
}

export function MainLayout() {
  const { width, height } = useWindowSize();
  // Each member by its own selector: the whole store changes with every move of the context button during a drag.
  const rulerUnit = useUiStore((state) => state.rulerUnit);
  const isShortcutsHelpOpen = useUiStore((state) => state.isShortcutsHelpOpen);
  const isOpenDialogOpen = useUiStore((state) => state.isOpenDialogOpen);
  const isPrintDialogOpen = useUiStore((state) => state.isPrintDialogOpen);
  const isExportDialogOpen = useUiStore((state) => state.isExportDialogOpen);
  const isAboutDialogOpen = useUiStore((state) => state.isAboutDialogOpen);
  const isImageImportOpen = useUiStore((state) => state.isImageImportOpen);
  const imageImportFile = useUiStore((state) => state.imageImportFile);
  const ui = uiStore.getState();

  useEffect(() => {
    loadInterfaceFonts();
    void loadSystemFonts();
    loadHandedOverDesign();
    document.addEventListener("keydown", onKeyDown);
    return () => document.removeEventListener("keydown", onKeyDown);
  }, []);

  const canvas = { width: Math.max(1, width - SIDEBAR_WIDTH - PROPERTIES_WIDTH), height: Math.max(1, height - HEADER_ALLOWANCE) };
  return (
    <div className="app-main-window" data-testid="main-layout">
      <Sidebar />
      <div className="flex min-w-0 flex-1 flex-col">
        <TitledHeaderBar rulerUnit={rulerUnit} />
        <div className="flex min-h-0 flex-1">
          <PropertiesPanel />
          <div className="workspace-area relative flex min-w-0 flex-1">
            <FloatingToolbar canvasSizePixels={{ ...getLabelSize("px")! } as CanvasSize} />
            <CanvasStage width={canvas.width} height={canvas.height} />
            <SizeZoomBar />
            <ContextButton />
            <ContextMenu offsetX={-(SIDEBAR_WIDTH + PROPERTIES_WIDTH)} offsetY={-HEADER_HEIGHT} onAction={(action) => runContextAction(action, designStore.getState())} />
          </div>
        </div>
        <ShortcutsHelpDialog isOpen={isShortcutsHelpOpen} onClose={ui.closeShortcutsHelp} />
        <OpenDialog isOpen={isOpenDialogOpen} onClose={ui.closeOpenDialog} />
        <PrintDialog isOpen={isPrintDialogOpen} onClose={ui.closePrintDialog} />
        <ExportDialog isOpen={isExportDialogOpen} onClose={ui.closeExportDialog} />
        <AboutDialog isOpen={isAboutDialogOpen} onClose={ui.closeAboutDialog} />
        <ImageImportDialog isOpen={isImageImportOpen} onClose={ui.closeImageImport} imageFile={imageImportFile} />
      </div>
    </div>
  );
}
