// Leaving the page with unsaved changes: a plain browser asks before it
// unloads; going back in history goes to "/" through the unsaved-changes
// prompt.
import { useEffect } from "react";
import { labelGlobals } from "../../editor/model/labelGlobals";
import { useDesignStore } from "../../editor/store/designStore";

/** Goes to an address, through the save logic's prompt while there are unsaved changes. */
export function navigateTo(address: string, hasUnsavedChanges: boolean): void {
  if (!hasUnsavedChanges) {
    window.location.href = address;
    return;
  }
  const ref = labelGlobals().saveDialogRef as { showSavePrompt?: (address: string) => void } | undefined;
  ref?.showSavePrompt?.(address);
}

export function useLeavingRules(insideShell: boolean): void {
  const hasUnsavedChanges = useDesignStore((state) => state.hasUnsavedChanges);
  useEffect(() => {
    const onBeforeUnload = (event: BeforeUnloadEvent) => {
      if (hasUnsavedChanges && !insideShell) event.preventDefault();
    };
    const onPopState = () => navigateTo("/", hasUnsavedChanges);
    window.addEventListener("beforeunload", onBeforeUnload);
    window.addEventListener("popstate", onPopState);
    return () => {
      window.removeEventListener("beforeunload", onBeforeUnload);
      window.removeEventListener("popstate", onPopState);
    };
  }, [hasUnsavedChanges, insideShell]);
}
