#!/usr/bin/env python3
"""Every dialog holds the keyboard's focus, on the real program through
WebKit's WebDriver: each one opened with a click on its control (Open, Export,
Print, the label set-up, the user guide, About, Save, Rename, the shape picker,
the language picker, an error box over the set-up dialog) has the focus inside
once it shows, keeps it there over 20 presses of Tab and 5 of Shift+Tab, leaves
the page behind it inert, and gives the focus back to the control that opened
it when it closes. The properties panel's scroll bar does not show over a
dialog. Then the open dialog's search placeholder fits its field in every
language.

Usage: dialog_focus_test.py PATH-TO-vorpin"""

from window.checks import check, wait_for
from window.editor import Editor
from window.keys import SHIFT, TAB
from window.page import literal
from window.program import main
from window.webdriver import ELEMENT, WebDriver


SIDEBAR = '//nav[@data-testid="sidebar"]'
PANEL = "//aside[@data-testid='properties-panel']"


def titled(title):
    return f"//div[@role='dialog'][.//h3[normalize-space()={literal(title)}]]"


def named(label):
    return f"//div[@role='dialog'][@aria-label={literal(label)}]"


def button(text):
    return f"//button[normalize-space()={literal(text)}]"


# A dialog box's close cross (the shared box marks it; the guide and About have their own).
CLOSE_CROSS = "//button[@data-focus-last or @aria-label='Close']"
SETUP = "//div[@role='dialog'][.//input[@id='label-setup-width']]"
ERROR_BOX = "//div[contains(@class,'swal2-popup') and contains(@class,'swal2-icon-error')]"

# Each row: the dialog, its opener (an XPath), the dialog's box, the control in it that closes it, and what
# is to be open before the opener is clicked (a row's name) or None.
DIALOGS = [
    ("Open", f"{SIDEBAR}//button[@aria-label='Open']", titled("Open Label"), CLOSE_CROSS, None),
    ("Export", "//header//button[@aria-label='Export']", titled("Export Design"), button("Cancel"), None),
    ("Print", "//header//button[@aria-label='Print']", titled("Print Label"), button("Cancel"), None),
    ("Set-up", "//button[@aria-label='Configure Label Size' or @title='Configure Label Size']", SETUP,
     button("Cancel"), None),
    ("Help", f"{SIDEBAR}//button[@aria-label='User Guide']", named("User Guide"), CLOSE_CROSS, None),
    ("About", f"{SIDEBAR}//button[@aria-label='About']", named("Vorpin"), CLOSE_CROSS, None),
    ("Save", "//header//button[@aria-label='Save' or normalize-space()='Save']", titled("Save New Design"),
     button("Cancel"), None),
    ("Rename", "//header//button[@title='Click to rename']", titled("Rename Label"), button("Cancel"), None),
    ("Shape picker", f"{SIDEBAR}//button[@aria-label='Add Shape']", named("Select Shape"), CLOSE_CROSS, None),
    ("Language", f"{SIDEBAR}//button[@aria-label='English']", named("Language"),
     "//button[contains(normalize-space(), 'English')]", None),
    ("Error box", f"{SETUP}{button('Apply Changes')}", ERROR_BOX, button("OK"), "Set-up"),
]

INSIDE_JS = "return arguments[0].contains(document.activeElement)"
FOCUSED_JS = "const a = document.activeElement; return a ? a.tagName + (a.type ? '/' + a.type : '') : null"
# Records, for each focus move, whether it went inside the box (the watch ends with the next one).
WATCH_JS = """
const box = arguments[0];
if (window.focusWatch) document.removeEventListener('focusin', window.focusWatch, true);
window.focusLog = [];
window.focusWatch = (event) => window.focusLog.push(box.contains(event.target) ? 'inside' : event.target.outerHTML.slice(0, 120));
document.addEventListener('focusin', window.focusWatch, true);
return null"""
# The controls outside the box that are not inert (which a key or click could still reach), as short texts.
BEHIND_JS = """
const box = arguments[0];
return [...document.querySelectorAll('button, input, select, textarea, a[href], [tabindex]')]
  .filter((e) => !box.contains(e) && !e.closest('[inert]'))
  .map((e) => e.outerHTML.slice(0, 100));"""

LANGUAGES = [("日本語", "ja-JP"), ("ภาษาไทย", "th-TH"), ("हिन्दी", "hi-IN"), ("Bahasa Melayu", "ms-MY"),
             ("Deutsch", "de-DE"), ("简体中文", "zh-CN"), ("Français", "fr-FR"), ("繁體中文", "zh-TW"),
             ("Español", "es-ES"), ("한국어", "ko-KR"), ("Português", "pt-PT"), ("Tiếng Việt", "vi-VN"),
             ("Bahasa Indonesia", "id-ID"), ("English", "en-US")]
# The search field's placeholder text, the width it takes in the field's font and the room the field gives it, in px.
PLACEHOLDER_JS = """
const field = arguments[0], style = getComputedStyle(field);
const probe = document.createElement('span');
probe.textContent = field.placeholder;
probe.style.cssText = `position: fixed; left: 0; top: 0; white-space: pre; visibility: hidden; font: ${style.font};`
  + `letter-spacing: ${style.letterSpacing}`;
document.body.append(probe);
const width = probe.getBoundingClientRect().width;
probe.remove();
return {text: field.placeholder, width, room: field.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight)};"""


def holds_focus(page, rows, name):
    _, opener_xpath, box_xpath, close_xpath, before = next(row for row in rows if row[0] == name)
    # Found, not waited shown: WebKit's driver counts the header's truncating title as not displayed.
    opener = page.find(opener_xpath)
    page.click(opener)
    box = page.wait_shown(box_xpath, f"the dialog {name}")
    box_ref = {ELEMENT: box}
    if name == "Print":
        # The printers are listed on opening; where they cannot be, an error box shows over the dialog first.
        wait_for(lambda: page.js("const b = arguments[0].querySelector('[aria-label=\"Refresh Printer List\"]');"
                                 "return !!b && !b.disabled", box_ref), 20, "the printer list")
        if page.shown(ERROR_BOX):
            print(f"Print: {page.alert()['title']!r} over the dialog", flush=True)
            page.close_alert()
    wait_for(lambda: page.js(INSIDE_JS, box_ref), 10, f"the focus inside {name} ({page.js(FOCUSED_JS)})")
    first = page.js(FOCUSED_JS)
    behind = page.js(BEHIND_JS, box_ref)
    check(behind == [], f"{name}: controls behind it are not inert: {behind}")
    page.js(WATCH_JS, box_ref)
    page.keys(*([TAB] * 20))
    page.keys(*([(SHIFT, TAB)] * 5))
    log = page.js("return window.focusLog")
    outside = [entry for entry in log if entry != "inside"]
    check(outside == [] and page.js(INSIDE_JS, box_ref), f"{name}: Tab took the focus out of the dialog to {outside}")
    page.click(page.wait_shown(f"{box_xpath}{close_xpath}", f"the close button of {name}"))
    wait_for(lambda: page.shown(box_xpath) is None, 10, f"the dialog {name} to close")
    wait_for(lambda: page.js("return document.activeElement === arguments[0]", {ELEMENT: opener}), 10,
             f"the focus back on the opener of {name} (it is on {page.js(FOCUSED_JS)})")
    print(f"{name}{' over ' + before if before else ''}: first focus {first}, {len(log)} focus moves inside, "
          "back on its opener", flush=True)


def every_dialog(page):
    for name, _, _, _, before in DIALOGS:
        if before is None:
            holds_focus(page, DIALOGS, name)
            continue
        # A dialog opened from within another one: the other keeps its place under it.
        _, opener, box, close, _ = next(row for row in DIALOGS if row[0] == before)
        page.click(page.wait_shown(opener, f"the opener of {before}"))
        page.retype(page.wait_shown(f"{box}//input[@id='label-setup-width']", "the width field"), "9")
        holds_focus(page, DIALOGS, name)
        page.click(page.wait_shown(f"{box}{close}", f"the close button of {before}"))
        wait_for(lambda: page.shown(box) is None, 10, f"the dialog {before} to close")
    check(page.js("return document.querySelectorAll('[inert]').length") == 0, "the page stayed inert")


def transitions_ended(page):
    """Returns once the page's running transitions and animations of a finite length have ended: the dialog's
    box eases into its place after it shows."""
    page.d.request("POST", "/execute/async", {"args": [], "script": """
        const done = arguments[arguments.length - 1];
        const finite = document.getAnimations().filter((a) => Number.isFinite(a.effect?.getComputedTiming().endTime));
        Promise.all(finite.map((a) => a.finished.catch(() => null))).then(() => done(null));"""})


def export_dialog_picture(page):
    """The window with the export dialog open, once it stands still, and the dialog's box; the dialog is closed
    again."""
    page.press("Export")
    page.wait_shown(titled("Export Design"), "the export dialog")
    transitions_ended(page)
    box = page.rect(page.wait_shown(titled("Export Design"), "the export dialog"))
    page.settle()
    picture = page.screenshot()
    page.click(page.wait_shown(f"{titled('Export Design')}{button('Cancel')}", "Cancel"))
    wait_for(lambda: page.shown(titled("Export Design")) is None, 10, "the export dialog to close")
    return picture, box


def no_scroll_bar_over_dialog(page):
    """The export dialog over the properties panel looks the same where the panel's always-shown scroll bar runs
    whether the panel scrolls (a selected table fills it past its height) or not (nothing selected)."""
    page.load([{"id": "t", "name": "t", "type": "table", "x": 110, "y": 55, "width": 120, "height": 60}])
    plain, box = export_dialog_picture(page)
    page.js("window.vorpinEditor.designStore.getState().selectShape('t'); return null")
    page.wait_shown(f"{PANEL}//*[normalize-space()='Table Structure']", "the table's properties")
    bar = page.js("const e = document.querySelector('[data-testid=properties-panel] .always-show-scrollbar');"
                  "const r = e.getBoundingClientRect();"
                  "return {left: r.right - 10, right: r.right, scrolls: e.scrollHeight > e.clientHeight}")
    check(bar["scrolls"], "the table's properties do not fill the panel")
    check(box["x"] < bar["left"], f"the dialog {box} does not cover the scroll bar at {bar}")
    scrolling, _ = export_dialog_picture(page)
    differ = [(x, y, scrolling.pixel(x, y), plain.pixel(x, y))
              for y in range(round(box["y"]) + 2, round(box["y"] + box["height"]) - 2)
              for x in range(round(bar["left"]), round(bar["right"])) if scrolling.pixel(x, y) != plain.pixel(x, y)]
    check(differ == [], f"the scroll bar shows over the dialog at {len(differ)} px, first {differ[:3]}")
    page.js("window.vorpinEditor.designStore.getState().clearSelection(); return null")


def placeholder_fits(page):
    current = "English"
    for language, code in LANGUAGES:
        page.choose_language(current, code, language)
        current = language
        page.click(page.wait_shown(f"({SIDEBAR}//button[contains(@class,'sidebar-icon')])[1]", "the open button"))
        field = page.wait_shown("//div[@role='dialog']//input[@placeholder]", "the search field")
        page.settle()
        fit = page.js(PLACEHOLDER_JS, {ELEMENT: field})
        check(fit["width"] <= fit["room"], f"{code}: the placeholder {fit['text']!r} takes {fit['width']:.1f} px "
                                           f"of {fit['room']:.1f}")
        print(f"{code}: placeholder {fit['text']!r} {fit['width']:.1f} px in {fit['room']:.1f}", flush=True)
        page.click(page.wait_shown("//div[@role='dialog']//button[@data-focus-last]", "the open dialog's close button"))
        wait_for(lambda: page.shown("//div[@role='dialog']//input[@placeholder]") is None, 10, "the open dialog closed")


def test(sandbox, binary):
    driver = WebDriver(binary, sandbox)
    try:
        driver.start()
        page = Editor(driver)
        page.wait_ready()
        page.open_label(60, 30)
        for step in (every_dialog, no_scroll_bar_over_dialog, placeholder_fits):
            step(page)
            print(f"{step.__name__}: ok", flush=True)
        driver.end()
    finally:
        driver.stop()


if __name__ == "__main__":
    main(test)
