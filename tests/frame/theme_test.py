#!/usr/bin/env python3
"""A stored dark theme on the real program: before the page's bundle runs the
html element already carries the dark theme and the dark background (so the
first paint is dark), the shown main window shows the page's dark colours
from its first frame on, and without a stored theme the page starts light.
Usage: theme_test.py VORPIN SHOTS-DIR"""

import os
import time

from window.checks import check, wait_for
from window.pictures import luminance, screenshot
from window.program import main
from window.views import MAIN_URL, before_bundle, switch_to, wait_main_page
from window.webdriver import WebDriver
from window.x11 import PixelWatch, grab_window, map_state, windows_by_label

DARK_SURFACE = "rgb(23, 24, 27)"  # --dk-surface-0
LIGHT_BACKGROUND = "rgb(242, 242, 247)"  # --apple-bg-light
# The main window's surface (--apple-content-bg) and the page's backgrounds, by theme.
LIGHT_PAGE, DARK_PAGE = (255, 255, 255), (31, 33, 36)
# The main window's own surface where nothing else is drawn: the column of the
# properties panel between the 64 px sidebar and the work area, under the
# 48 px header; as a point and as a box (left, top, width, height).
SURFACE_POINT = (200, 780)
SURFACE_BOX = (70, 60, 270, 730)
LIGHT_COLOURS = {(255, 255, 255), (242, 242, 247)}
DARK_COLOURS = {(31, 33, 36), (23, 24, 27)}


def first_frames(seconds=1.0):
    """The main window's colour on its own surface from the moment it is mapped:
    the list of (seconds after mapping, colour) at each change."""
    main_id = wait_for(lambda: windows_by_label().get("main"), 10, "the main window")
    watch = PixelWatch(main_id)
    try:
        wait_for(lambda: map_state(main_id) == "IsViewable", 10, "the main window shown", interval=0.002)
        mapped, changes = time.monotonic(), []
        while time.monotonic() - mapped < seconds:
            colour = watch.pixel(*SURFACE_POINT)
            if colour is not None and (not changes or changes[-1][1] != colour):
                changes.append((round(time.monotonic() - mapped, 3), colour))
        return main_id, changes
    finally:
        watch.close()


def check_first_frames(changes, page_colour, theme_colours, name):
    """Once mapped, the window shows the page's background colour until the
    web view draws, then the page: never GTK's grey, what lay beneath the
    window, or a colour of the other theme."""
    check(changes and changes[-1][1] == page_colour, f"{name}: the window ends at {changes}, not {page_colour}")
    for _, colour in changes:
        check(colour in theme_colours, f"{name}: the window showed {colour}, not a colour of its theme: {changes}")
    check(len(changes) <= 2, f"{name}: the first frames flicker: {changes}")
    if len(changes) == 2:
        print(f"{name}: the window showed {changes[0][1]} for {changes[1][0] * 1000:.0f} ms before the page drew")


def test(sandbox, binary, shots):
    driver = WebDriver(binary, sandbox)
    try:
        # Nothing stored: light from the start.
        driver.start()
        switch_to(driver, MAIN_URL)
        wait_main_page(driver)
        light = before_bundle(driver)
        check(light["theme"] is None and light["scheme"] == "", f"light start: {light}")
        check(light["bodyBackground"] == LIGHT_BACKGROUND and not light["bundleRan"], f"light start: {light}")
        main_id, changes = first_frames()
        check_first_frames(changes, LIGHT_PAGE, LIGHT_COLOURS, "light")
        picture = grab_window(main_id, os.path.join(shots, "main-light-x.png"))
        check(luminance(picture.mean(SURFACE_BOX)) > 200, f"the light main window is dark: {picture.mean(SURFACE_BOX)}")
        driver.script("localStorage.setItem('app_theme', 'dark'); return null")
        driver.end()

        # Stored dark: dark before the bundle, and from the window's first appearance.
        driver.start()
        switch_to(driver, MAIN_URL)
        wait_main_page(driver)
        dark = before_bundle(driver)
        check(not dark["bundleRan"] and dark["sheets"] >= 1, f"the probe ran after the bundle or without the sheet: {dark}")
        check(dark["theme"] == "dark" and dark["scheme"] == "dark", f"dark start, before the bundle: {dark}")
        check(dark["htmlBackground"] == DARK_SURFACE, f"dark start, root background before the bundle: {dark}")
        main_id, changes = first_frames()
        check_first_frames(changes, DARK_PAGE, DARK_COLOURS, "dark")
        picture = grab_window(main_id, os.path.join(shots, "main-dark-x.png"))
        check(luminance(picture.mean(SURFACE_BOX)) < 60, f"the dark main window shows light: {picture.mean(SURFACE_BOX)}")
        live = driver.script("""
            const html = document.documentElement;
            return [html.getAttribute('data-theme'), html.style.colorScheme, getComputedStyle(html).backgroundColor];""")
        check(live == ["dark", "dark", DARK_SURFACE], f"the running page: {live}")
        shot = screenshot(driver, os.path.join(shots, "main-dark.png"))
        check(luminance(shot.mean(SURFACE_BOX)) < 60, f"the dark page's screenshot is light: {shot.mean(SURFACE_BOX)}")
        driver.end()
    finally:
        driver.stop()


if __name__ == "__main__":
    main(test)
