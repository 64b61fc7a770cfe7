#!/usr/bin/env python3
"""Closing the main window of the real program the way a window manager
does (WM_DELETE_WINDOW). With unsaved changes the close is held and the
quitting sequence is handed to the save logic's prompt (a stand-in that the
test installs as window.saveDialogRef records it); a cancelled prompt leaves
the window open and the next close asks again; the handed-over sequence,
once run, saves the label settings and ends the program with exit code 0.
The next start opens with the label that was open, and the back end's
show-about event sets the page's about flag. Without unsaved changes the
close ends the program at once, keeping the open label's settings.
Usage: close_test.py VORPIN"""

import json

from window.canvas import SETTINGS_KEY
from window.checks import Failure, check, wait_for
from window.program import main, wrapper
from window.views import MAIN_URL, switch_to, trace_times, wait_main_page
from window.webdriver import WebDriver, program_ended, shell_caught_up
from window.x11 import map_state, request_close, windows_by_label

# Records each action handed to the prompt and, like a cancelled prompt, drops it.
STUB_PROMPT = """
    window.handedOver = [];
    window.saveDialogRef = { showSavePromptForAction: (action) => { window.handedOver.push(action); } };
    return null;"""


def shown_main(driver):
    """Waits until the main page is up and its window shown; returns the window. The page
    registers its close listener at mount, long before the hand-over shows the window."""
    switch_to(driver, MAIN_URL)
    wait_main_page(driver)
    main_id = wait_for(lambda: windows_by_label().get("main"), 10, "the main window")
    wait_for(lambda: map_state(main_id) == "IsViewable", 10, "the main window shown")
    return main_id


def label_settings(driver):
    text = driver.script("return localStorage.getItem(arguments[0])", SETTINGS_KEY)
    return json.loads(text) if text else None


def test(sandbox, binary):
    launcher, code_file = wrapper(sandbox, binary)
    driver = WebDriver(launcher, sandbox)
    try:
        driver.start()

        # --- Unsaved changes: the close is held and handed to the prompt -----
        main_id = shown_main(driver)
        driver.script(STUB_PROMPT)
        driver.script("window.vorpinEditor.designStore.getState().markDesignAsChanged(); return null")
        request_close(main_id)
        wait_for(lambda: driver.script("return window.handedOver.length") == 1, 5, "the prompt")
        shell_caught_up(driver)
        check(not trace_times(driver, "call", "plugin:window|destroy"), "the page destroyed the window behind the prompt")
        check(map_state(main_id) == "IsViewable", "the window closed while the prompt was open")
        check(not trace_times(driver, "call", "quit_app"), "the program quit behind the prompt")

        # The prompt was cancelled (its action dropped): the next close asks again.
        request_close(main_id)
        wait_for(lambda: driver.script("return window.handedOver.length") == 2, 5, "the prompt again")
        shell_caught_up(driver)
        check(not trace_times(driver, "call", "plugin:window|destroy"), "the page destroyed the window on the second request")
        check(map_state(main_id) == "IsViewable", "the window closed on the second request")

        # "Don't Save": the handed-over sequence keeps the label settings and quits.
        # The quit may end the program before the script's answer is back:
        # whether it quit is told by its end, not by that answer.
        try:
            driver.script("Object.assign(window, {labelWidth: 80, labelHeight: 40, labelMargin: 2, labelType: 'rectangle'});"
                          "setTimeout(() => window.handedOver[1](), 0); return null")
        except Failure:
            pass
        code = program_ended(driver, code_file, "the program to quit after the prompt")
        check(code == 0, f"exit code {code} after the prompt's quit:\n{driver.log()}")
        check(len(trace_times(driver, "call", "quit_app")) == 1, "quit_app was not called once")

        # --- The next start: the label that was open; no unsaved changes ----
        driver.start()
        main_id = shown_main(driver)
        globals_ = driver.script("return [window.labelWidth, window.labelHeight, window.labelMargin, window.labelName,"
                                 " window.isNewDesign]")
        check(globals_ == [80, 40, 2, "rectangle_80x40", True], f"the page started with {globals_}")
        # The back end's about request reaches the page's listener.
        check(driver.invoke("show_about_window")["ok"], "show_about_window failed")
        wait_for(lambda: driver.script("return window.vorpinEditor.uiStore.getState().isAboutDialogOpen"), 5,
                 "the about flag set by show-about")
        # A prompt is there but must not be asked: the close ends the program at once.
        driver.script(STUB_PROMPT)
        driver.script("Object.assign(window, {labelWidth: 100, labelHeight: 50, labelMargin: 0}); return null")
        request_close(main_id)
        code = program_ended(driver, code_file, "the program to quit on the close request")
        check(code == 0, f"exit code {code} after the close:\n{driver.log()}")
        check(len(trace_times(driver, "call", "quit_app")) == 2, "the close did not quit through quit_app")

        driver.start()
        switch_to(driver, MAIN_URL)
        wait_main_page(driver)
        saved = label_settings(driver)
        check(saved is not None and [saved[k] for k in ("widthMm", "heightMm", "marginMm", "labelType")] ==
              [100, 50, 0, "rectangle"], f"the settings kept on closing: {saved}")
        driver.end()
    finally:
        driver.stop()


if __name__ == "__main__":
    main(test)
