// The main page. For now it shows the canvas alone, with the label of the
// saved settings, in the place the main layout gives it: the window less
// the sidebar and properties column (344 px) and the header and bar (56 px).
import { useEffect } from "react";
import { CanvasStage } from "../editor/canvas";
import { exposeStoresToAutomation } from "./automationHandle";
import { startFrontendHandshake } from "./handshake";
import { applySavedLabel } from "./savedLabel";
import { useWindowSize } from "./useWindowSize";

applySavedLabel();
exposeStoresToAutomation();

export function App() {
  useEffect(() => startFrontendHandshake(), []);
  const { width, height } = useWindowSize();
  const area = { width: Math.max(1, width - 344), height: Math.max(1, height - 56) };
  return (
    <div className="flex" style={area}>
      <CanvasStage width={area.width} height={area.height} />
    </div>
  );
}
