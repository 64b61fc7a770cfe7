// Closing the main window: the close is held back while the user decides
// about unsaved changes, and the quitting sequence runs at most once.

/** What the closing sequence needs of the page and the shell. */
export interface CloseServices {
  /** Whether the open design has changes that are not saved. */
  hasUnsavedChanges(): boolean;
  /** The save logic's prompt that runs an action once the user has chosen, if the page has one. */
  savePromptForAction(): ((action: () => Promise<void>) => unknown) | undefined;
  /** Keeps the open label's settings for the next start. */
  saveLabelSettings(): void;
  /** Asks the back end to end the application. */
  quitApp(): Promise<unknown>;
  /** Removes the window at once. */
  destroyWindow(): Promise<unknown>;
}

/** The close request as the shell hands it over. */
export interface CloseRequest {
  preventDefault(): void;
}

export interface CloseHandling {
  /** The handler of the window's close requests. */
  onCloseRequested(request: CloseRequest): Promise<void>;
  /** The quitting sequence: keep the label settings, then quit (or destroy the window). */
  quit(): Promise<void>;
  /** Whether the quitting sequence has started. */
  isClosing(): boolean;
}

/** The close handling of one page life; its closing flag is never cleared. */
export function createCloseHandling(services: CloseServices): CloseHandling {
  let closing = false;

  const quit = async (): Promise<void> => {
    closing = true;
    try {
      services.saveLabelSettings();
    } catch (error) {
      console.warn("saveCurrentLabelSettings:", error);
    }
    try {
      await services.quitApp();
    } catch {
      // Without the back end's quit the window goes on its own.
      await Promise.resolve()
        .then(() => services.destroyWindow())
        .catch(() => undefined);
    }
  };

  const onCloseRequested = async (request: CloseRequest): Promise<void> => {
    // A request while quitting lets the shell destroy the window.
    if (closing) return;
    try {
      request.preventDefault();
    } catch {
      // The close is held by the handler's own quit step either way.
    }
    const prompt = services.hasUnsavedChanges() ? services.savePromptForAction() : undefined;
    if (prompt) {
      prompt(quit);
      return;
    }
    await quit();
  };

  return { onCloseRequested, quit, isClosing: () => closing };
}
