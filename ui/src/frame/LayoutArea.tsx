// The place of the main layout inside the root shell. Until the layout with
// its header, sidebar, properties panel and dialogs comes in, it shows the
// canvas alone in the place the layout gives it: the window less the
// sidebar and properties column (344 px) and the header and bar (56 px).
import { PrintDialog } from "../dialogs/print";
import { CanvasStage } from "../editor/canvas";
import { useUiStore } from "../editor/store/uiStore";
import { useWindowSize } from "./useWindowSize";

export function LayoutArea() {
  const { width, height } = useWindowSize();
  const isPrintDialogOpen = useUiStore((state) => state.isPrintDialogOpen);
  const closePrintDialog = useUiStore((state) => state.closePrintDialog);
  const area = { width: Math.max(1, width - 344), height: Math.max(1, height - 56) };
  return (
    <div className="app-main-window" data-testid="layout-area">
      <div className="flex" style={area}>
        <CanvasStage width={area.width} height={area.height} />
      </div>
      <PrintDialog isOpen={isPrintDialogOpen} onClose={closePrintDialog} />
    </div>
  );
}
