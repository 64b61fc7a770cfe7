#!/usr/bin/env python3
"""The main view's web process killed on the real program: a stored label is
opened and changed without a save, then the view's WebKitWebProcess is
killed. The window does not stay blank: the shell loads the page again, the
page opens the label as it was last saved and says that the page stopped in
a warning box. WebKit's driver ends its session with the page's process, so
what follows the stop is read where the user sees it, from the X server: the
box (its warning icon), and once it is closed with Enter, the window as it
was when the label had just been opened.

usage: page_stopped_test.py PATH-TO-vorpin PATH-TO-vorpin-invoke
"""

import os
import signal

from window.canvas import CanvasPage
from window.checks import check, wait_for
from window.files import Store
from window.open_dialog import DIALOG, OpenDialogPage
from window.pictures import near
from window.program import main, memory_kb, web_processes
from window.webdriver import WebDriver
from window.x11 import PixelWatch, windows_by_label, xdotool

# The warning icon's ring in the message boxes.
WARNING_ICON = (0xf8, 0xbb, 0x86)


def differing(a, b):
    """How many pixels of the header and the workspace (the canvas with its bars; not the properties panel,
    whose scroll bar shows and fades as it likes) differ by more than a rounding step in two pictures."""
    boxes = [(0, 0, a.width, 48), (344, 48, a.width - 344, a.height - 48)]
    return sum(1 for box in boxes for p, q in zip(a.pixels(box), b.pixels(box)) if not near(p, q, 4))


def test(sandbox, binary, invoke_binary):
    driver = WebDriver(binary, sandbox)
    watch = None
    try:
        driver.start()
        CanvasPage(driver).wait_ready()
        watch = PixelWatch(windows_by_label()["main"])
        wait_for(watch.picture, 30, "the main window shown")
        ui = OpenDialogPage(driver, Store(sandbox, invoke_binary))
        ui.seed("Shelf", "SHELF00001")
        ui.open()
        ui.click(ui.card("Shelf"))
        ui.wait_toast('Successfully loaded "Shelf"')
        wait_for(lambda: ui.shown(DIALOG) is None, 10, "the dialog to close")
        wait_for(lambda: not ui.elements("//div[contains(@class,'swal2-container')]"), 20, "the toast gone")
        ui.settle()
        as_saved = watch.picture()

        ui.click_text("//button[@aria-label='Add Text']", "the sidebar's Add Text entry")
        wait_for(lambda: ui.design()["unsaved"], 10, "the added text")
        check(len(ui.design()["shapes"]) == 2, f"the design before the stop: {ui.design()}")
        ui.settle()
        changed = watch.picture()
        check(differing(changed, as_saved) > 100, "the added text changed nothing on screen")

        # The program may keep a spare web process beside the main view's: the view's is the one that
        # holds the 256 MB its page fills.
        ui.js("window.__filled = new Uint8Array(256 * 1048576).fill(1); return null")
        processes = {pid: memory_kb(pid)[0] for pid in web_processes(driver.app_pids)}
        print(f"web processes of the program and their resident kB: {processes}", flush=True)
        views = [pid for pid, kb in processes.items() if kb > 256 * 1024]
        check(len(views) == 1, f"no single web process holds the page's 256 MB: {processes}")
        opened_before = driver.log().count("call get_label_by_key")
        os.kill(views[0], signal.SIGKILL)

        wait_for(lambda: "the web process of vorpin://localhost/index.html ended (crashed)" in driver.log(), 30,
                 "the shell's word of the stopped page")
        wait_for(lambda: driver.log().count("call get_label_by_key") > opened_before, 60,
                 "the page loaded again to ask for the open label")
        wait_for(lambda: sum(1 for p in watch.picture().pixels() if near(p, WARNING_ICON, 10)) > 100, 60,
                 "the warning box on screen")
        xdotool("key", "Return")
        wait_for(lambda: differing(watch.picture(), as_saved) < 20, 60,
                 "the window as it was when the label had just been opened")
        check(views[0] not in web_processes(driver.app_pids), "the killed process still runs")
        print("the page came back with its label as last saved and its warning", flush=True)
    finally:
        if watch is not None:
            watch.close()
        driver.session = None  # ended with the page's process
        driver.stop()


if __name__ == "__main__":
    main(test)
