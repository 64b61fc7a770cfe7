// The main window seen from its header: whether it is maximised (followed
// through resizes), whether the page runs in the shell, and the three window
// actions. Every shell call that fails writes one line and changes nothing.
import { useEffect, useState } from "react";
import { getCurrentWindow, isInShell } from "../../platform/bridge";

export interface WindowControls {
  maximised: boolean;
  insideShell: boolean;
  mac: boolean;
  minimise: () => void;
  toggleMaximise: () => void;
  close: () => void;
  startMove: () => void;
}

export function useWindowControls(): WindowControls {
  const [maximised, setMaximised] = useState(false);
  const [insideShell, setInsideShell] = useState(true);
  const mac = navigator.userAgent.toLowerCase().includes("mac");

  useEffect(() => {
    let removed = false;
    let unlisten: (() => void) | undefined;
    const window = getCurrentWindow();
    (async () => {
      try {
        if (!isInShell()) throw new Error("not running inside the desktop shell");
        setMaximised(await window.isMaximized());
        setInsideShell(true);
      } catch (error) {
        console.warn("[HeaderBar] window state unavailable:", error);
        setInsideShell(false);
        return;
      }
      try {
        const remove = await window.onResized(() => {
          window.isMaximized().then(setMaximised, () => {});
        });
        if (removed) remove();
        else unlisten = remove;
      } catch (error) {
        console.warn("Failed to setup resize listener:", error);
      }
    })();
    return () => {
      removed = true;
      unlisten?.();
    };
  }, []);

  const window = getCurrentWindow();
  return {
    maximised,
    insideShell,
    mac,
    minimise: () => window.minimize().catch((error) => console.error("Failed to minimize window:", error)),
    toggleMaximise: async () => {
      try {
        const was = await window.isMaximized();
        await (was ? window.unmaximize() : window.maximize());
        setMaximised(!was);
      } catch (error) {
        console.error("Failed to toggle maximize window:", error);
      }
    },
    close: () => window.close().catch((error) => console.error("Failed to close window:", error)),
    startMove: () => {
      if (insideShell) window.startDragging().catch((error) => console.error("Failed to start window move:", error));
    },
  };
}
