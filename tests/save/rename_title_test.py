#!/usr/bin/env python3
"""The header's title follows every rename of a design with unsaved changes,
on the real program through WebKit's WebDriver: a text added from the
sidebar leaves the design unsaved, then two renames in a row by the title
and the name dialog each show their name in the title at once.

Usage: rename_title_test.py PATH-TO-vorpin"""

from window.checks import check, wait_for
from window.editor import Editor
from window.files import open_design
from window.program import main
from window.webdriver import WebDriver


def test(sandbox, binary):
    driver = WebDriver(binary, sandbox)
    try:
        canvas, files = open_design(driver, [], width_mm=60, height_mm=30)
        editor = Editor(driver)
        editor.press("Add Text")
        wait_for(lambda: len(canvas.state()["shapes"]) == 1, 10, "the added text")
        check(files.globals()["unsaved"], "the added text left the design saved")
        for name in ("Shelf A", "Shelf B", "Shelf C"):
            files.rename(name)
            title = files.header_title()
            check(title == f"{name} (60 × 30mm)", f"after renaming to {name} the title reads {title!r}")
            check(files.globals()["labelName"] == name and files.globals()["unsaved"], f"{name}: {files.globals()}")
            print(f"renamed to {name}: title {title!r}", flush=True)
        driver.end()
    finally:
        driver.stop()


if __name__ == "__main__":
    main(test)
