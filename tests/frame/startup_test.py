#!/usr/bin/env python3
"""The real program's start, page by page: the splash page shows its logo,
title, bar, "Loading..." and dots (read from the page and from pictures of
the window), and draws before the main page starts loading; the main window
appears once the main page has reported "frontend", with the page's root
shell drawn; and the five fonts the page ships load in the web view. Usage: startup_test.py VORPIN SHOTS-DIR"""

import os
import time

from window.checks import check, wait_for
from window.pictures import decode_png, luminance, screenshot
from window.program import main
from window.views import MAIN_URL, SPLASH_URL, switch_to, trace, trace_times, wait_main_page
from window.webdriver import WebDriver
from window.x11 import grab_window, map_state, windows_by_label

# The page's font faces: family, weight, file.
FONTS = [
    ("Manrope", "300", "Manrope-Light.ttf"),
    ("Oswald", "300", "Oswald-Light.ttf"),
    ("Product Sans", "300", "ProductSans-Light.ttf"),
    ("Elite Math", "400", "EliteMathRegular.ttf"),
    ("Courier Vorpin", "400", "cour.ttf"),
]


def check_splash_picture(picture, boxes, name):
    """The splash page's parts as they appear in a picture of its window."""
    check(len(picture.colours()) > 30, f"{name}: the splash window is blank ({len(picture.colours())} colours)")
    # The logo is a blue tile with a white mark.
    r, g, b = picture.mean(boxes["logo"])
    check(b > r + 60 and b > 150, f"{name}: the logo area is not the blue logo: mean {r:.0f},{g:.0f},{b:.0f}")
    # The title is dark text (--text #0f172a) on the light card.
    dark = [p for p in picture.pixels(boxes["title"]) if luminance(p) < 60]
    check(len(dark) > 200, f"{name}: the title shows {len(dark)} dark pixels")
    # The bar runs from blue (--accent1) to violet (--accent2).
    bar_left, bar_top, bar_width, bar_height = boxes["bar"]
    row = bar_top + bar_height / 2
    start = picture.pixel(int(bar_left + 3), int(row))
    end = picture.pixel(int(bar_left + bar_width - 4), int(row))
    check(start[2] > start[0] + 80, f"{name}: the bar does not start blue: {start}")
    check(end[0] > start[0] + 40 and end[2] > 150, f"{name}: the bar does not end violet: {end}")
    # "Loading..." in --muted grey.
    muted = [p for p in picture.pixels(boxes["subtitle"]) if luminance(p) < 170]
    check(len(muted) > 40, f"{name}: the subtitle shows {len(muted)} grey pixels")


def test(sandbox, binary, shots):
    driver = WebDriver(binary, sandbox)
    try:
        driver.start(main_page=False)
        started = time.monotonic()

        # --- The splash page, while the back end warms up ---------------------
        switch_to(driver, SPLASH_URL)
        wait_for(lambda: driver.script(
            "return document.readyState === 'complete' && document.body.classList.contains('fade-in')"), 15,
                 "the splash page loaded and fading in")
        page = driver.script("""
            const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
            const q = (s) => document.querySelector(s);
            const logo = q("img.logo");
            return {
              title: document.title, ready: document.documentElement.classList.contains("ready"),
              logo: {src: logo.getAttribute("src"), alt: logo.alt, loaded: logo.complete && logo.naturalWidth > 0},
              heading: q("h1.title, .title").textContent.trim(), subtitle: q(".subtitle").textContent.trim(),
              dots: q(".dots").children.length, dotsLabel: q(".dots").getAttribute("aria-label"),
              boxes: {logo: box(logo), title: box(q(".title")), bar: box(q(".bar")), subtitle: box(q(".subtitle"))},
            };""")
        check(page["title"] == "Vorpin" and page["ready"], f"splash document: {page}")
        check(page["logo"] == {"src": "/logo.png", "alt": "Vorpin Logo", "loaded": True}, f"logo: {page['logo']}")
        check(page["heading"] == "Vorpin", f"heading {page['heading']!r}")
        check(page["subtitle"] == "Loading...", f"subtitle {page['subtitle']!r}")
        check(page["dots"] == 3 and page["dotsLabel"] == "loading", f"dots: {page}")
        boxes = page["boxes"]
        check([round(v) for v in boxes["logo"][2:]] == [92, 92], f"logo box {boxes['logo']}")
        check([round(v) for v in boxes["bar"][2:]] == [140, 4], f"bar box {boxes['bar']}")

        # The pictures are taken once the fade-in has ended and the page has
        # drawn two more frames.
        splash_id = windows_by_label().get("splashscreen")
        check(splash_id and map_state(splash_id) == "IsViewable", "the splash window is not shown")
        faded_in = driver.request("POST", "/execute/async", {"args": [], "script": """
            const done = arguments[0];
            Promise.all(document.body.getAnimations().map((a) => a.finished)).then(
              () => requestAnimationFrame(() => requestAnimationFrame(() => done(getComputedStyle(document.body).opacity))),
              (error) => done(String(error)));"""})
        check(faded_in == "1", f"the splash page's fade-in: {faded_in}")
        # Both pictures are taken before either is read, while the window shows.
        x_picture = grab_window(splash_id)
        webdriver_png = driver.screenshot_png()
        taken = time.monotonic()
        hidden = trace_times(driver, "hide", "splashscreen")
        check(not hidden or hidden[0] > taken, "the splash window was hidden before its pictures were taken")
        x_picture.save_png(os.path.join(shots, "splash-x.png"))
        with open(os.path.join(shots, "splash-webdriver.png"), "wb") as f:
            f.write(webdriver_png)
        check_splash_picture(x_picture, boxes, "X server")
        check_splash_picture(decode_png(webdriver_png), boxes, "WebDriver")
        elapsed = taken - started
        print(f"splash page checked {elapsed:.2f} s after the session started")

        # --- The main window, after the hand-shake ---------------------------
        main_handle = switch_to(driver, MAIN_URL)
        wait_main_page(driver)
        shown = wait_for(lambda: trace_times(driver, "show", "main"), 10, "the main window shown")
        reports = trace_times(driver, "call", "set_complete")
        check(len(reports) == 1, f"the page reported set_complete {len(reports)} times")
        check(reports[0] < shown[0], "the main window was shown before the page's report")
        main_id = wait_for(lambda: windows_by_label().get("main"), 5, "the main window")
        wait_for(lambda: map_state(main_id) == "IsViewable", 5, "the main window mapped")
        wait_for(lambda: trace_times(driver, "destroyed", "splashscreen"), 5, "the splash window destroyed")
        # The splash page had the machine to itself until its first frames
        # were on their way to the screen; only then did the main page load.
        drawn = trace_times(driver, "drawn", "splashscreen")
        main_load = trace_times(driver, "load", "main")
        hidden = trace_times(driver, "hide", "splashscreen")
        check(len(drawn) == 1 and len(main_load) == 1 and hidden, f"start-up trace: {trace(driver)}")
        check(trace_times(driver, "load", "splashscreen")[0] < drawn[0] <= main_load[0] < hidden[0],
              f"the splash page did not draw first: {trace(driver)}")
        check(driver.request("GET", "/window/handles") == [main_handle], "the splash view outlived its window")
        shell_size = driver.script(
            "const r = document.querySelector('.app-root-shell').getBoundingClientRect(); return [r.width, r.height]")
        check(shell_size == [1200, 800], f"the root shell is {shell_size}, not the 1200 x 800 window")
        screenshot(driver, os.path.join(shots, "main-light.png"))

        # --- The page's fonts -------------------------------------------------
        fonts = driver.request("POST", "/execute/async", {"args": [FONTS], "script": """
            const [fonts, done] = arguments;
            const ctx = document.createElement("canvas").getContext("2d");
            const width = (font) => { ctx.font = font; return ctx.measureText("Hamburgefonstiv 0123").width; };
            Promise.all(fonts.map(([family, weight]) => document.fonts.load(`${weight} 40px "${family}"`))).then(() =>
              done(fonts.map(([family, weight]) => {
                const faces = [...document.fonts].filter((f) => f.family.replace(/"/g, "") === family);
                return {
                  family, faces: faces.map((f) => [f.weight, f.status]),
                  width: width(`${weight} 40px "${family}", monospace`),
                  fallback: width(`${weight} 40px monospace`),
                  sansFallback: width(`${weight} 40px sans-serif`),
                };
              })), (error) => done(String(error)));"""})
        check(isinstance(fonts, list), f"the fonts did not load: {fonts}")
        for (family, weight, _), face in zip(FONTS, fonts):
            check(face["faces"] == [[weight, "loaded"]], f"{family}: faces {face['faces']}")
            check(abs(face["width"] - face["fallback"]) > 1 and abs(face["width"] - face["sansFallback"]) > 1,
                  f"{family}: drawn with a fallback face ({face})")
        courier = fonts[-1]
        check(abs(courier["width"] - 20 * 0.6 * 40) < 0.5, f"Courier Vorpin is not 0.6 em a character: {courier}")
        print("fonts: " + ", ".join(f"{f['family']} {f['width']:.1f}px" for f in fonts))
        driver.end()
    finally:
        driver.stop()


if __name__ == "__main__":
    main(test)
